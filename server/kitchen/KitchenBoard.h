#pragma once

#include "core/DateTime.h"
#include "data/JsonValue.h"
#include "kitchen/SentItem.h"
#include "storage/DisplayStore.h"

#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class Database;

// An action the board refuses, with the text the cook is shown.
class BoardError : public std::runtime_error {
public:
    explicit BoardError(const QString& aMessage)
        : std::runtime_error(aMessage.toStdString()), fMessage(aMessage) {}
    const QString& message() const { return fMessage; }

private:
    QString fMessage;
};

// The tickets of the kitchen and bar displays: every send of a table becomes a ticket per
// station, which the cook bumps, takes back or recalls, and which cancellations mark. Each
// change is kept as the station's next numbered event, in the caller's transaction.
class KitchenBoard {
public:
    static constexpr double kUndoSeconds = 10;
    static constexpr double kRecallSeconds = 3600;

    enum class Action { Bump, Undo, Recall, Acknowledge };

    struct Send {
        QString deskName, waiter, deviceId;
    };
    using StationOf = std::function<QString(int productId)>;

    KitchenBoard(Database& aDatabase, TDateTime aNow) : fStore(aDatabase), fNow(aNow) {}

    // Returns, for each item of the send, the station it went to.
    QStringList accept(const Send& aSend, const std::vector<SentItem>& aItems,
                       const StationOf& aStationOf);
    // A ticket of the station; aItemId 0 acts on the whole ticket.
    void act(Action aAction, const QString& aStation, int aTicketId, int aItemId = 0);

    // Open tickets and those bumped within the recall time, with the station's last event.
    JsonValue snapshot(const QString& aStation) const;
    // The stations whose displays were sent an event, each once.
    const QStringList& changedStations() const { return fChangedStations; }
    // Tickets whose last item this board bumped: their tills are told.
    const std::vector<DisplayTicketRow>& finishedTickets() const { return fFinished; }

private:
    struct Ticket {
        DisplayTicketRow row;
        std::vector<DisplayItemRow> items;
    };

    Ticket load(int aTicketId) const;
    void save(const Ticket& aTicket);
    void cancel(const QString& aStation, const Send& aSend, const SentItem& aItem);
    DisplayTicketRow newTicket(const QString& aStation, const Send& aSend);
    void bump(Ticket& aTicket, int aItemId);
    void undo(Ticket& aTicket, int aItemId);
    void recall(Ticket& aTicket);
    void markFinishedWhenDone(Ticket& aTicket);
    bool withinSeconds(TDateTime aMoment, double aSeconds) const;

    DisplayStore fStore;
    TDateTime fNow;
    QStringList fChangedStations;
    std::vector<DisplayTicketRow> fFinished;
};
