#pragma once

#include "core/DateTime.h"
#include "protocol/JsonFields.h"

#include <vector>

class Database;

// What one handler works with: the request's fields, the database inside the request's
// transaction, the calling device and its address, the moment of the request, and the desks it
// changed.
class RequestContext {
public:
    RequestContext(const JsonValue& aRequest, Database& aDatabase, QString aDeviceId, QString aPeer,
                   TDateTime aNow)
        : fFields(aRequest), fDatabase(aDatabase), fDeviceId(std::move(aDeviceId)),
          fPeer(std::move(aPeer)), fNow(aNow) {}

    const JsonFields& fields() const { return fFields; }
    Database& database() const { return fDatabase; }
    const QString& deviceId() const { return fDeviceId; }
    // The caller's address as the log writes it.
    const QString& peer() const { return fPeer; }
    TDateTime now() const { return fNow; }

    // The desk's new content goes to the terminals once the request is committed.
    void deskChanged(int deskId) { fChangedDesks.push_back(deskId); }
    const std::vector<int>& changedDesks() const { return fChangedDesks; }

private:
    JsonFields fFields;
    Database& fDatabase;
    QString fDeviceId;
    QString fPeer;
    TDateTime fNow;
    std::vector<int> fChangedDesks;
};

using Handler = JsonValue (*)(RequestContext& context);
