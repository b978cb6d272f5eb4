/*
 * Stores display tickets with their items, and a numbered log of changes for each station. Ticket
 * and item columns are listed once and paired with a table name and alias in RowTables, which
 * supply the select, insert and update SQL and row binding. The where clauses below refer to
 * columns through those aliases. Ticket numbers and event sequence numbers are each taken as the
 * station's current maximum plus one before the insert, so the read and the insert belong in one
 * write transaction.
 */
#include "storage/DisplayStore.h"

#include "storage/Columns.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using TicketColumns = Columns<DisplayTicketRow>;
constexpr Column<DisplayTicketRow> kTicketColumns[] = {
    TicketColumns::id<&DisplayTicketRow::id>(),
    TicketColumns::of<&DisplayTicketRow::station>(u"station").once(),
    TicketColumns::of<&DisplayTicketRow::number>(u"number").once(),
    TicketColumns::of<&DisplayTicketRow::deskName>(u"desk_name").once(),
    TicketColumns::of<&DisplayTicketRow::waiter>(u"waiter").once(),
    TicketColumns::of<&DisplayTicketRow::deviceId>(u"device_id").once(),
    TicketColumns::of<&DisplayTicketRow::sentAt>(u"sent_at").once(),
    TicketColumns::momentOrNull<&DisplayTicketRow::bumpedAt>(u"bumped_at"),
    TicketColumns::of<&DisplayTicketRow::recalls>(u"recalls"),
};
// The alias t names the table in the where texts given to kTickets.selectSql below.
constexpr RowTable<DisplayTicketRow> kTickets(u"display_tickets", kTicketColumns, u"t");

using ItemColumns = Columns<DisplayItemRow>;
constexpr Column<DisplayItemRow> kItemColumns[] = {
    ItemColumns::id<&DisplayItemRow::id>(),
    ItemColumns::of<&DisplayItemRow::ticketId>(u"ticket_id").once(),
    ItemColumns::of<&DisplayItemRow::position>(u"position").once(),
    ItemColumns::of<&DisplayItemRow::course>(u"course").once(),
    ItemColumns::of<&DisplayItemRow::productId>(u"product_id").once(),
    ItemColumns::of<&DisplayItemRow::name>(u"name").once(),
    ItemColumns::of<&DisplayItemRow::note>(u"note").once(),
    ItemColumns::of<&DisplayItemRow::half>(u"half").once(),
    ItemColumns::of<&DisplayItemRow::addon>(u"addon").once(),
    ItemColumns::of<&DisplayItemRow::count>(u"count").once(),
    ItemColumns::of<&DisplayItemRow::cancelled>(u"cancelled"),
    ItemColumns::of<&DisplayItemRow::cancelSeen>(u"cancel_seen"),
    ItemColumns::momentOrNull<&DisplayItemRow::bumpedAt>(u"bumped_at"),
};
// Likewise i for items; itemsOfDesk joins display_tickets as t itself.
constexpr RowTable<DisplayItemRow> kItems(u"display_items", kItemColumns, u"i");

// Runs a query whose values the caller has already bound, and reads every row in the order its SQL
// gives.
template <class Row> std::vector<Row> readAll(const RowTable<Row>& aTable, SqlQuery& q) {
    q.exec();
    std::vector<Row> rows;
    while (q.next())
        rows.push_back(aTable.read(q));
    return rows;
}

} // namespace

// Example: a station whose tickets are numbered 1 to 4 gives the new one 5, and a station with
// none gets 1 through COALESCE. Numbers are per station, so two stations can each hold a ticket 1.
// The row comes back with its number and id set.
void DisplayStore::insertTicket(DisplayTicketRow& row) {
    SqlQuery number(
        fDatabase, u"SELECT COALESCE(MAX(number), 0) + 1 FROM display_tickets WHERE station = ?"_s);
    number.bind(row.station).exec();
    row.number = number.next() ? number.integer(0) : 1;
    SqlQuery q(fDatabase, kTickets.insertSql());
    kTickets.bindInsert(q, row);
    q.exec();
    row.id = q.lastInsertId();
}

void DisplayStore::updateTicket(const DisplayTicketRow& row) {
    SqlQuery q(fDatabase, kTickets.updateSql());
    kTickets.bindUpdate(q, row);
    q.exec();
}

std::optional<DisplayTicketRow> DisplayStore::ticket(int id) const {
    SqlQuery q(fDatabase, kTickets.selectSql(u"WHERE t.id = ?"_s));
    q.bind(id).exec();
    if (!q.next())
        return std::nullopt;
    return kTickets.read(q);
}

// Both conditions are inclusive, so a ticket bumped exactly at bumpedSince is still listed.
std::vector<DisplayTicketRow> DisplayStore::tickets(const QString& station,
                                                    TDateTime bumpedSince) const {
    SqlQuery q(fDatabase,
               kTickets.selectSql(u"WHERE t.station = ? AND (t.bumped_at IS NULL OR t.bumped_at "
                                  u">= ?) ORDER BY t.id"_s));
    q.bind(station).bind(bumpedSince);
    return readAll(kTickets, q);
}

std::vector<DisplayTicketRow> DisplayStore::ticketsSentSince(const QString& station,
                                                             TDateTime since) const {
    SqlQuery q(fDatabase,
               kTickets.selectSql(u"WHERE t.station = ? AND t.sent_at >= ? ORDER BY t.id"_s));
    q.bind(station).bind(since);
    return readAll(kTickets, q);
}

void DisplayStore::insertItem(DisplayItemRow& row) {
    SqlQuery q(fDatabase, kItems.insertSql());
    kItems.bindInsert(q, row);
    q.exec();
    row.id = q.lastInsertId();
}

void DisplayStore::updateItem(const DisplayItemRow& row) {
    SqlQuery q(fDatabase, kItems.updateSql());
    kItems.bindUpdate(q, row);
    q.exec();
}

std::vector<DisplayItemRow> DisplayStore::items(int ticketId) const {
    SqlQuery q(fDatabase, kItems.selectSql(u"WHERE i.ticket_id = ? ORDER BY i.position"_s));
    q.bind(ticketId);
    return readAll(kItems, q);
}

// Desks are matched by name, so tickets of an earlier desk of the same name at the station match
// too. Addons are left out and half is bound as 1 or 0. The order puts the newest ticket first
// and, within it, the last position first.
std::vector<DisplayItemRow> DisplayStore::itemsOfDesk(const QString& station,
                                                      const QString& deskName, int productId,
                                                      bool half) const {
    SqlQuery q(fDatabase, kItems.selectSql(u"JOIN display_tickets t ON t.id = i.ticket_id "
                                           u"WHERE t.station = ? AND t.desk_name = ? AND "
                                           u"i.product_id = ? AND i.half = ? AND i.addon = 0 "
                                           u"ORDER BY i.ticket_id DESC, i.position DESC"_s));
    q.bind(station).bind(deskName).bind(productId).bind(half);
    return readAll(kItems, q);
}

// Example: events 1 to 3 at the station make this one 4. The first event gets 1, since lastSeq
// gives 0 when there are none. The returned number is what eventsAfter compares against.
int DisplayStore::appendEvent(const QString& station, const QString& body, TDateTime now) {
    const int seq = lastSeq(station) + 1;
    SqlQuery(fDatabase, u"INSERT INTO display_events (station, seq, body, created_at) VALUES (?, "
                        u"?, ?, ?)"_s)
        .bind(station)
        .bind(seq)
        .bind(body)
        .bind(now)
        .exec();
    return seq;
}

// Strictly after seq: a display that passes the last number it received gets only newer events,
// and 0 gets them all. Example: with events 1 to 4, seq 2 gives 3 and 4.
std::vector<DisplayEvent> DisplayStore::eventsAfter(const QString& station, int seq) const {
    SqlQuery q(fDatabase, u"SELECT seq, body FROM display_events WHERE station = ? AND seq > ? "
                          u"ORDER BY seq"_s);
    q.bind(station).bind(seq).exec();
    std::vector<DisplayEvent> events;
    while (q.next())
        events.push_back({q.integer(0), q.text(1)});
    return events;
}

int DisplayStore::lastSeq(const QString& station) const {
    SqlQuery q(fDatabase, u"SELECT COALESCE(MAX(seq), 0) FROM display_events WHERE station = ?"_s);
    q.bind(station).exec();
    return q.next() ? q.integer(0) : 0;
}
