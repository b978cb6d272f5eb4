/*
 * Writes kitchen tickets, their item lines and terminal timeline entries, each as one
 * parameterised INSERT on the shared Database. A ticket is inserted first so that its returned id
 * can key its item lines, and a product line goes in before its add-ons so that its id can be
 * passed to them as their parent.
 */
#include "storage/KitchenStore.h"

#include "storage/Database.h"

using namespace Qt::Literals::StringLiterals;

int KitchenStore::insertTicket(const QString& deskName, const QString& deviceId, TDateTime now) {
    SqlQuery q(fDatabase, u"INSERT INTO kitchen_tickets (desk_name, device_id, created_at) "
                          u"VALUES (?, ?, ?)"_s);
    q.bind(deskName).bind(deviceId).bind(now).exec();
    // The new ticket's row id, which the caller passes as ticketId to insertTicketItem.
    return q.lastInsertId();
}

int KitchenStore::insertTicketItem(int ticketId, int aParentId, const TicketItemRow& r) {
    SqlQuery q(fDatabase, u"INSERT INTO kitchen_ticket_items (ticket_id, parent_id, item_type, "
                          u"orig_id, name, count, is_addon, id_group) VALUES (?, ?, ?, ?, ?, ?, ?, "
                          u"?)"_s);
    q.bind(ticketId)
        .bind(aParentId == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(aParentId))
        .bind(r.itemType)
        .bind(r.origId)
        .bind(r.name)
        .bind(r.count)
        .bind(r.isAddon)
        .bind(r.idGroup)
        .exec();
    return q.lastInsertId();
}

void KitchenStore::insertTimelineEntry(const QString& deviceId, int userId, const QString& action,
                                       const QString& created, TDateTime now) {
    SqlQuery(fDatabase, u"INSERT INTO timeline (device_id, user_id, action, created, received_at) "
                        u"VALUES (?, ?, ?, ?, ?)"_s)
        .bind(deviceId)
        .bind(userId)
        .bind(action)
        .bind(created)
        .bind(now)
        .exec();
}
