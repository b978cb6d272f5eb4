#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

// One send of a table as one station's display shows it.
struct DisplayTicketRow {
    int id = 0;
    QString station;
    int number = 0; // the station's own count of tickets, from 1
    QString deskName, waiter, deviceId;
    TDateTime sentAt = 0;
    TDateTime bumpedAt = 0; // 0 while on the display
    int recalls = 0;
};

struct DisplayItemRow {
    int id = 0;
    int ticketId = 0;
    int position = 0;
    int course = 0; // from 1
    int productId = 0;
    QString name, note;
    bool half = false;
    bool addon = false; // belongs to the product item above it
    Extended count = 0;
    Extended cancelled = 0; // of count, cancelled since it was sent
    bool cancelSeen = true; // the cook acknowledged the last cancellation
    TDateTime bumpedAt = 0; // 0 while open
};

// A change of one station's displays, in the station's order.
struct DisplayEvent {
    int seq = 0;
    QString body;
};

// The displays' tickets and the numbered changes each station's displays are sent.
class DisplayStore {
public:
    explicit DisplayStore(Database& aDatabase) : fDatabase(aDatabase) {}

    // Gives the row its id and its station's next number.
    void insertTicket(DisplayTicketRow& row);
    void updateTicket(const DisplayTicketRow& row);
    std::optional<DisplayTicketRow> ticket(int id) const;
    // Open tickets and those bumped since the moment, oldest first.
    std::vector<DisplayTicketRow> tickets(const QString& station, TDateTime bumpedSince) const;

    // Every ticket of the station sent since the moment, oldest first.
    std::vector<DisplayTicketRow> ticketsSentSince(const QString& station, TDateTime since) const;

    void insertItem(DisplayItemRow& row);
    void updateItem(const DisplayItemRow& row);
    std::vector<DisplayItemRow> items(int ticketId) const;
    // Newest first: the items of the desk's tickets at the station that show this product.
    std::vector<DisplayItemRow> itemsOfDesk(const QString& station, const QString& deskName,
                                            int productId, bool half) const;

    int appendEvent(const QString& station, const QString& body, TDateTime now);
    std::vector<DisplayEvent> eventsAfter(const QString& station, int seq) const;
    int lastSeq(const QString& station) const;

private:
    Database& fDatabase;
};
