#include "storage/OrderStore.h"

#include "storage/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kOrderColumns =
    u"id, number, desk_id, desk_name, desk_created_by, type, payment_method, note, created_by, "
    u"user_name, datetime_local, created_at, updated_at, total, discount_type, discount, "
    u"real_discount, storno_type, storno_id, closure_id, closed_at"_s;

const QString kStornoColumns = u"id, user_id, product_id, closure_id, desk_id, item_id, name, "
                               u"count, price, to_warehouse, created_at, closed_at"_s;

OrderRow readOrder(const SqlQuery& q) {
    OrderRow r;
    r.id = q.integer(0);
    r.number = q.integer(1);
    r.deskId = q.integer(2);
    r.deskName = q.text(3);
    r.deskCreatedBy = q.integer(4);
    r.type = q.text(5);
    r.paymentMethod = q.text(6);
    r.note = q.text(7);
    r.createdBy = q.integer(8);
    r.userName = q.text(9);
    r.dateTimeLocal = q.real(10);
    r.createdAt = q.real(11);
    r.updatedAt = q.real(12);
    r.total = q.decimal(13);
    r.discountType = q.text(14);
    r.discount = q.decimal(15);
    r.realDiscount = q.decimal(16);
    r.stornoType = q.text(17);
    r.stornoId = q.integer(18);
    r.closureId = q.integer(19);
    r.closedAt = q.isNull(20) ? 0 : q.real(20);
    return r;
}

StornoRow readStorno(const SqlQuery& q) {
    StornoRow r;
    r.id = q.integer(0);
    r.userId = q.integer(1);
    r.productId = q.integer(2);
    r.closureId = q.integer(3);
    r.deskId = q.integer(4);
    r.itemId = q.integer(5);
    r.name = q.text(6);
    r.count = q.decimal(7);
    r.price = q.decimal(8);
    r.toWarehouse = q.flag(9);
    r.createdAt = q.real(10);
    r.closedAt = q.isNull(11) ? 0 : q.real(11);
    return r;
}

} // namespace

int OrderStore::nextOrderNumber() const {
    SqlQuery q(fDatabase, u"SELECT COALESCE(MAX(number), 0) + 1 FROM orders"_s);
    q.exec();
    return q.next() ? q.integer(0) : 1;
}

int OrderStore::insertOrder(const OrderRow& r) {
    SqlQuery q(fDatabase,
               u"INSERT INTO orders (number, desk_id, desk_name, desk_created_by, type, "
               u"payment_method, note, created_by, user_name, datetime_local, created_at, "
               u"updated_at, total, discount_type, discount, real_discount, storno_type, "
               u"storno_id, closure_id, closed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               u"?, ?, ?, ?, ?, 0, NULL)"_s);
    q.bind(r.number)
        .bind(r.deskId)
        .bind(r.deskName)
        .bind(r.deskCreatedBy)
        .bind(r.type)
        .bind(r.paymentMethod)
        .bind(r.note)
        .bind(r.createdBy)
        .bind(r.userName)
        .bind(r.dateTimeLocal)
        .bind(r.createdAt)
        .bind(r.updatedAt)
        .bind(r.total)
        .bind(r.discountType)
        .bind(r.discount)
        .bind(r.realDiscount)
        .bind(r.stornoType)
        .bind(r.stornoId)
        .exec();
    return q.lastInsertId();
}

void OrderStore::markCancelled(int orderId, const QString& stornoType, int stornoId,
                               TDateTime now) {
    SqlQuery(fDatabase,
             u"UPDATE orders SET storno_type = ?, storno_id = ?, updated_at = ? WHERE id = ?"_s)
        .bind(stornoType)
        .bind(stornoId)
        .bind(now)
        .bind(orderId)
        .exec();
}

std::optional<OrderRow> OrderStore::order(int id) const {
    SqlQuery q(fDatabase, u"SELECT "_s + kOrderColumns + u" FROM orders WHERE id = ?"_s);
    q.bind(id).exec();
    if (!q.next())
        return std::nullopt;
    return readOrder(q);
}

std::vector<OrderRow> OrderStore::openOrders() const {
    SqlQuery q(fDatabase,
               u"SELECT "_s + kOrderColumns + u" FROM orders WHERE closure_id = 0 ORDER BY id"_s);
    q.exec();
    std::vector<OrderRow> result;
    while (q.next())
        result.push_back(readOrder(q));
    return result;
}

int OrderStore::insertStorno(const StornoRow& r) {
    SqlQuery q(fDatabase, u"INSERT INTO storno (user_id, product_id, closure_id, desk_id, "
                          u"item_id, name, count, price, to_warehouse, created_at, closed_at) "
                          u"VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, NULL)"_s);
    q.bind(r.userId)
        .bind(r.productId)
        .bind(r.deskId)
        .bind(r.itemId)
        .bind(r.name)
        .bind(r.count)
        .bind(r.price)
        .bind(r.toWarehouse)
        .bind(r.createdAt)
        .exec();
    return q.lastInsertId();
}

std::vector<StornoRow> OrderStore::openStornos() const {
    SqlQuery q(fDatabase,
               u"SELECT "_s + kStornoColumns + u" FROM storno WHERE closure_id = 0 ORDER BY id"_s);
    q.exec();
    std::vector<StornoRow> result;
    while (q.next())
        result.push_back(readStorno(q));
    return result;
}

int OrderStore::insertRemovedLine(const RemovedLineRow& r) {
    SqlQuery q(fDatabase, u"INSERT INTO removed_lines (desk_id, item_id, product_id, name, count, "
                          u"price, user_id, device_id, closure_id, created_at, closed_at) "
                          u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, NULL)"_s);
    q.bind(r.deskId)
        .bind(r.itemId)
        .bind(r.productId)
        .bind(r.name)
        .bind(r.count)
        .bind(r.price)
        .bind(r.userId)
        .bind(r.deviceId)
        .bind(r.createdAt)
        .exec();
    return q.lastInsertId();
}

std::vector<RemovedLineRow> OrderStore::openRemovedLines() const {
    SqlQuery q(fDatabase, u"SELECT id, desk_id, item_id, product_id, name, count, price, user_id, "
                          u"device_id, closure_id, created_at FROM removed_lines "
                          u"WHERE closure_id = 0 ORDER BY id"_s);
    q.exec();
    std::vector<RemovedLineRow> result;
    while (q.next()) {
        RemovedLineRow r;
        r.id = q.integer(0);
        r.deskId = q.integer(1);
        r.itemId = q.integer(2);
        r.productId = q.integer(3);
        r.name = q.text(4);
        r.count = q.decimal(5);
        r.price = q.decimal(6);
        r.userId = q.integer(7);
        r.deviceId = q.text(8);
        r.closureId = q.integer(9);
        r.createdAt = q.real(10);
        result.push_back(std::move(r));
    }
    return result;
}

int OrderStore::closeDay(int userId, TDateTime now) {
    SqlQuery insert(fDatabase,
                    u"INSERT INTO closures (created_by, created_at, orders_count, sum_complete) "
                    u"SELECT ?, ?, COUNT(*), COALESCE(SUM(total), 0) FROM orders "
                    u"WHERE closure_id = 0"_s);
    insert.bind(userId).bind(now).exec();
    const int closureId = insert.lastInsertId();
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
