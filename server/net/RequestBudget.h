#pragma once

#include <QtGlobal>
#include <functional>

class RequestConnection;

// What the request connections together hold of requests still arriving. Over its limit, room
// is made by dropping the oldest connection whose caller is not known yet; a request that does
// not fit even then is refused.
class RequestBudget {
public:
    // Drops one connection other than aFor to make room; false when there is none to drop.
    using MakeRoom = std::function<bool(const RequestConnection* aFor)>;

    RequestBudget(qsizetype aLimit, MakeRoom aMakeRoom)
        : fLimit(aLimit), fMakeRoom(std::move(aMakeRoom)) {}

    // Counts aBytes more for aFor; false when they do not fit.
    bool take(const RequestConnection* aFor, qsizetype aBytes) {
        fUsed += aBytes;
        while (fUsed > fLimit && fMakeRoom && fMakeRoom(aFor)) {
        }
        return fUsed <= fLimit;
    }
    void give(qsizetype aBytes) { fUsed -= aBytes; }
    qsizetype used() const { return fUsed; }

private:
    qsizetype fLimit;
    MakeRoom fMakeRoom;
    qsizetype fUsed = 0;
};
