/*
 * Persists orders, their payments, cancellation records and removed lines, and groups them into
 * day closings. Each of the four row types is described once by a constexpr column table, and
 * RowTable builds the INSERT and SELECT text from it, binds a row's fields and reads a result row
 * back. Adding a stored field therefore means adding one Column entry here and the matching column
 * in the schema. Rows with closure_id 0 form the open day, and closeDay moves them all into a new
 * closing at once. The lists read by closing come back ordered by id, which is the order of
 * insertion.
 */
#include "storage/OrderStore.h"

#include "storage/Columns.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using OrderColumns = Columns<OrderRow>;
// closure_id and closed_at are given the inserted values 0 and NULL, the open-day state that
// closeDay selects by closure_id = 0 and then overwrites, so the row's own values for them do not
// decide where a new order lands.
constexpr Column<OrderRow> kOrderColumns[] = {
    OrderColumns::id<&OrderRow::id>(),
    OrderColumns::of<&OrderRow::number>(u"number"),
    OrderColumns::of<&OrderRow::deskId>(u"desk_id"),
    OrderColumns::of<&OrderRow::deskName>(u"desk_name"),
    OrderColumns::of<&OrderRow::deskCreatedBy>(u"desk_created_by"),
    OrderColumns::of<&OrderRow::type>(u"type"),
    OrderColumns::of<&OrderRow::paymentMethod>(u"payment_method"),
    OrderColumns::of<&OrderRow::note>(u"note"),
    OrderColumns::of<&OrderRow::createdBy>(u"created_by"),
    OrderColumns::of<&OrderRow::userName>(u"user_name"),
    OrderColumns::of<&OrderRow::dateTimeLocal>(u"datetime_local"),
    OrderColumns::of<&OrderRow::createdAt>(u"created_at"),
    OrderColumns::of<&OrderRow::updatedAt>(u"updated_at"),
    OrderColumns::of<&OrderRow::total>(u"total"),
    OrderColumns::of<&OrderRow::discountType>(u"discount_type"),
    OrderColumns::of<&OrderRow::discount>(u"discount"),
    OrderColumns::of<&OrderRow::realDiscount>(u"real_discount"),
    OrderColumns::of<&OrderRow::stornoType>(u"storno_type"),
    OrderColumns::of<&OrderRow::stornoId>(u"storno_id"),
    OrderColumns::of<&OrderRow::closureId>(u"closure_id").insertedAs(u"0"),
    OrderColumns::momentOrNull<&OrderRow::closedAt>(u"closed_at").insertedAs(u"NULL"),
};
// The table name must match the orders table created in Schema.cpp, and the column names must
// match its columns.
constexpr RowTable<OrderRow> kOrders(u"orders", kOrderColumns);

using PaymentColumns = Columns<PaymentRow>;
constexpr Column<PaymentRow> kPaymentColumns[] = {
    PaymentColumns::id<&PaymentRow::id>(),
    PaymentColumns::of<&PaymentRow::orderId>(u"order_id"),
    PaymentColumns::of<&PaymentRow::method>(u"method"),
    PaymentColumns::of<&PaymentRow::amount>(u"amount"),
};
constexpr RowTable<PaymentRow> kPayments(u"order_payments", kPaymentColumns);

using StornoColumns = Columns<StornoRow>;
constexpr Column<StornoRow> kStornoColumns[] = {
    StornoColumns::id<&StornoRow::id>(),
    StornoColumns::of<&StornoRow::userId>(u"user_id"),
    StornoColumns::of<&StornoRow::productId>(u"product_id"),
    StornoColumns::of<&StornoRow::closureId>(u"closure_id").insertedAs(u"0"),
    StornoColumns::of<&StornoRow::deskId>(u"desk_id"),
    StornoColumns::of<&StornoRow::itemId>(u"item_id"),
    StornoColumns::of<&StornoRow::name>(u"name"),
    StornoColumns::of<&StornoRow::count>(u"count"),
    StornoColumns::of<&StornoRow::price>(u"price"),
    StornoColumns::of<&StornoRow::toWarehouse>(u"to_warehouse"),
    StornoColumns::of<&StornoRow::createdAt>(u"created_at"),
    StornoColumns::momentOrNull<&StornoRow::closedAt>(u"closed_at").insertedAs(u"NULL"),
};
constexpr RowTable<StornoRow> kStornos(u"storno", kStornoColumns);

using RemovedLineColumns = Columns<RemovedLineRow>;
constexpr Column<RemovedLineRow> kRemovedLineColumns[] = {
    RemovedLineColumns::id<&RemovedLineRow::id>(),
    RemovedLineColumns::of<&RemovedLineRow::deskId>(u"desk_id"),
    RemovedLineColumns::of<&RemovedLineRow::itemId>(u"item_id"),
    RemovedLineColumns::of<&RemovedLineRow::productId>(u"product_id"),
    RemovedLineColumns::of<&RemovedLineRow::name>(u"name"),
    RemovedLineColumns::of<&RemovedLineRow::count>(u"count"),
    RemovedLineColumns::of<&RemovedLineRow::price>(u"price"),
    RemovedLineColumns::of<&RemovedLineRow::userId>(u"user_id"),
    RemovedLineColumns::of<&RemovedLineRow::deviceId>(u"device_id"),
    RemovedLineColumns::of<&RemovedLineRow::closureId>(u"closure_id").insertedAs(u"0"),
    RemovedLineColumns::of<&RemovedLineRow::createdAt>(u"created_at"),
    RemovedLineColumns::momentOrNull<&RemovedLineRow::closedAt>(u"closed_at").insertedAs(u"NULL"),
};
constexpr RowTable<RemovedLineRow> kRemovedLines(u"removed_lines", kRemovedLineColumns);

} // namespace

// The MAX spans every closing, so order numbers keep rising across days. An empty table gives MAX
// NULL, which COALESCE turns into 0, so the first number is 1; with numbers 1 to 41 stored, the
// result is 42.
int OrderStore::nextOrderNumber() const {
    SqlQuery q(fDatabase, u"SELECT COALESCE(MAX(number), 0) + 1 FROM orders"_s);
    q.exec();
    return q.next() ? q.integer(0) : 1;
}

int OrderStore::insertOrder(const OrderRow& r) {
    // The insert text depends only on the constant table, so it is built once, on the first call,
    // and kept in a function-local static.
    static const QString sql = kOrders.insertSql();
    SqlQuery q(fDatabase, sql);
    kOrders.bindInsert(q, r);
    q.exec();
    return q.lastInsertId();
}

void OrderStore::markCancelled(int orderId, const QString& stornoType, int stornoId,
                               TDateTime now) {
    // Only the order row is changed here. stornoType and stornoId are stored as given, and
    // updated_at is set to now.
    SqlQuery(fDatabase,
             u"UPDATE orders SET storno_type = ?, storno_id = ?, updated_at = ? WHERE id = ?"_s)
        .bind(stornoType)
        .bind(stornoId)
        .bind(now)
        .bind(orderId)
        .exec();
}

std::optional<OrderRow> OrderStore::order(int id) const {
    SqlQuery q(fDatabase, kOrders.selectSql(u"WHERE id = ?"_s));
    q.bind(id).exec();
    // An unknown id gives nullopt rather than a default-filled row.
    if (!q.next())
        return std::nullopt;
    return kOrders.read(q);
}

std::vector<OrderRow> OrderStore::orders(int closureId) const {
    // A closureId of 0 lists the orders of the day that is still open.
    SqlQuery q(fDatabase, kOrders.selectSql(u"WHERE closure_id = ? ORDER BY id"_s));
    q.bind(closureId).exec();
    std::vector<OrderRow> result;
    while (q.next())
        result.push_back(kOrders.read(q));
    return result;
}

void OrderStore::insertPayment(const PaymentRow& r) {
    static const QString sql = kPayments.insertSql();
    SqlQuery q(fDatabase, sql);
    kPayments.bindInsert(q, r);
    q.exec();
}

std::vector<PaymentRow> OrderStore::payments(int orderId) const {
    SqlQuery q(fDatabase, kPayments.selectSql(u"WHERE order_id = ? ORDER BY id"_s));
    q.bind(orderId).exec();
    std::vector<PaymentRow> result;
    while (q.next())
        result.push_back(kPayments.read(q));
    return result;
}

// This is an aggregate, so each returned row has only method and amount set, and id and orderId
// keep their defaults. For example, order 1 paid 100 in cash and order 2 split into 50 cash and 30
// card give [card 30, cash 150], sorted by method.
std::vector<PaymentRow> OrderStore::paymentsByMethod(int closureId) const {
    SqlQuery q(fDatabase, u"SELECT p.method, SUM(p.amount) FROM order_payments p "
                          u"JOIN orders o ON o.id = p.order_id WHERE o.closure_id = ? "
                          u"GROUP BY p.method ORDER BY p.method"_s);
    q.bind(closureId).exec();
    std::vector<PaymentRow> result;
    while (q.next()) {
        PaymentRow row;
        row.method = q.text(0);
        row.amount = q.decimal(1);
        result.push_back(row);
    }
    return result;
}

int OrderStore::insertStorno(const StornoRow& r) {
    static const QString sql = kStornos.insertSql();
    SqlQuery q(fDatabase, sql);
    kStornos.bindInsert(q, r);
    q.exec();
    return q.lastInsertId();
}

std::vector<StornoRow> OrderStore::stornos(int closureId) const {
    SqlQuery q(fDatabase, kStornos.selectSql(u"WHERE closure_id = ? ORDER BY id"_s));
    q.bind(closureId).exec();
    std::vector<StornoRow> result;
    while (q.next())
        result.push_back(kStornos.read(q));
    return result;
}

int OrderStore::insertRemovedLine(const RemovedLineRow& r) {
    static const QString sql = kRemovedLines.insertSql();
    SqlQuery q(fDatabase, sql);
    kRemovedLines.bindInsert(q, r);
    q.exec();
    return q.lastInsertId();
}

std::vector<RemovedLineRow> OrderStore::removedLines(int closureId) const {
    SqlQuery q(fDatabase, kRemovedLines.selectSql(u"WHERE closure_id = ? ORDER BY id"_s));
    q.bind(closureId).exec();
    std::vector<RemovedLineRow> result;
    while (q.next())
        result.push_back(kRemovedLines.read(q));
    return result;
}

// The closures row is inserted first, with the count and summed total of the orders still at
// closure_id 0, so its summary is taken before those orders are moved. With nothing open it still
// creates a closing, with orders_count 0 and sum_complete 0 thanks to COALESCE.
int OrderStore::closeDay(int userId, TDateTime now) {
    SqlQuery insert(fDatabase,
                    u"INSERT INTO closures (created_by, created_at, orders_count, sum_complete) "
                    u"SELECT ?, ?, COUNT(*), COALESCE(SUM(total), 0) FROM orders "
                    u"WHERE closure_id = 0"_s);
    insert.bind(userId).bind(now).exec();
    // All three UPDATEs need this id, which is why the INSERT has to run before them.
    const int closureId = insert.lastInsertId();
    // Only rows still at 0 are touched, so earlier closings keep their ids, and a second call
    // right after this one moves nothing.
    SqlQuery(fDatabase, u"UPDATE orders SET closure_id = ?, closed_at = ? WHERE closure_id = 0"_s)
        .bind(closureId)
        .bind(now)
        .exec();
    SqlQuery(fDatabase, u"UPDATE storno SET closure_id = ?, closed_at = ? WHERE closure_id = 0"_s)
        .bind(closureId)
        .bind(now)
        .exec();
    SqlQuery(fDatabase,
             u"UPDATE removed_lines SET closure_id = ?, closed_at = ? WHERE closure_id = 0"_s)
        .bind(closureId)
        .bind(now)
        .exec();
    return closureId;
}
