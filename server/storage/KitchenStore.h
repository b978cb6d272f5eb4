#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"

#include <QString>

class Database;

struct TicketItemRow {
    int itemType = 0;
    QString origId;
    QString name;
    Extended count = 0;
    bool isAddon = false;
    int idGroup = 0;
};

// Kitchen tickets sent for printing and the terminals' activity timelines.
class KitchenStore {
public:
    explicit KitchenStore(Database& aDatabase) : fDatabase(aDatabase) {}

    int insertTicket(const QString& deskName, const QString& deviceId, TDateTime now);
    // aParentId 0 for a product line, the product line's id for its add-ons.
    int insertTicketItem(int ticketId, int aParentId, const TicketItemRow& row);

    void insertTimelineEntry(const QString& deviceId, int userId, const QString& action,
                             const QString& created, TDateTime now);

private:
    Database& fDatabase;
};
