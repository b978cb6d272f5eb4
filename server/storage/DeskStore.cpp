#include "storage/DeskStore.h"

#include "storage/Database.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDeskColumns =
    u"id, name, note, type, startup, order_id, created_by, created_at, updated_at, closed_at"_s;

const QString kItemColumns =
    u"id, desk_id, order_id, product_id, id_group, id_sub_group, name, price, vat, vat_type, "
    u"count, closed_count, in_stocks, is_takeaway, is_half, discount_type, discount, "
    u"real_discount, discount_created_by, category_color, updated_at, note"_s;

const QString kDiscountColumns = u"id, desk_id, order_id, product_id, product_count, "
                                 u"discount_type, discount, real_discount, created_by, "
                                 u"updated_at"_s;

// Desk lines not yet paid, of desks still open.
const QString kOpenDeskItemPrices =
    u"SELECT desk_id, price, count, discount_type, discount FROM items WHERE order_id = 0 AND "
    u"desk_id IN (SELECT id FROM desks WHERE closed_at IS NULL) ORDER BY id"_s;
const QString kOpenDeskDiscountAmounts =
    u"SELECT desk_id, discount_type, discount FROM discounts WHERE order_id = 0 AND "
    u"desk_id IN (SELECT id FROM desks WHERE closed_at IS NULL) ORDER BY id"_s;

DeskRow readDesk(const SqlQuery& q) {
    DeskRow r;
    r.id = q.integer(0);
    r.name = q.text(1);
    r.note = q.text(2);
    r.type = q.text(3);
    r.startup = q.flag(4);
    r.orderId = q.integer(5);
    r.createdBy = q.integer(6);
    r.createdAt = q.real(7);
    r.updatedAt = q.real(8);
    r.closedAt = q.isNull(9) ? 0 : q.real(9);
    return r;
}

ItemRow readItem(const SqlQuery& q) {
    ItemRow r;
    r.id = q.integer(0);
    r.deskId = q.integer(1);
    r.orderId = q.integer(2);
    r.productId = q.integer(3);
    r.idGroup = q.integer(4);
    r.idSubGroup = q.integer(5);
    r.name = q.text(6);
    r.price = q.decimal(7);
    r.vat = q.decimal(8);
    r.vatType = q.text(9);
    r.count = q.decimal(10);
    r.closedCount = q.decimal(11);
    r.inStocks = q.decimal(12);
    r.isTakeAway = q.flag(13);
    r.isHalf = q.flag(14);
    r.discountType = q.text(15);
    r.discount = q.decimal(16);
    r.realDiscount = q.decimal(17);
    r.discountCreatedBy = q.integer(18);
    r.categoryColor = q.text(19);
    r.updatedAt = q.real(20);
    r.note = q.text(21);
    return r;
}

// The item's columns after the id, in the order of kItemColumns.
void bindItem(SqlQuery& q, const ItemRow& r) {
    q.bind(r.deskId)
        .bind(r.orderId)
        .bind(r.productId)
        .bind(r.idGroup)
        .bind(r.idSubGroup)
        .bind(r.name)
        .bind(r.price)
        .bind(r.vat)
        .bind(r.vatType)
        .bind(r.count)
        .bind(r.closedCount)
        .bind(r.inStocks)
        .bind(r.isTakeAway)
        .bind(r.isHalf)
        .bind(r.discountType)
        .bind(r.discount)
        .bind(r.realDiscount)
        .bind(r.discountCreatedBy)
        .bind(r.categoryColor)
        .bind(r.updatedAt)
        .bind(r.note);
}

DiscountRow readDiscount(const SqlQuery& q) {
    DiscountRow r;
    r.id = q.integer(0);
    r.deskId = q.integer(1);
    r.orderId = q.integer(2);
    r.productId = q.integer(3);
    r.productCount = q.decimal(4);
    r.discountType = q.text(5);
    r.discount = q.decimal(6);
    r.realDiscount = q.decimal(7);
    r.createdBy = q.integer(8);
    r.updatedAt = q.real(9);
    return r;
}

void bindDiscount(SqlQuery& q, const DiscountRow& r) {
    q.bind(r.deskId)
        .bind(r.orderId)
        .bind(r.productId)
        .bind(r.productCount)
        .bind(r.discountType)
        .bind(r.discount)
        .bind(r.realDiscount)
        .bind(r.createdBy)
        .bind(r.updatedAt);
}

} // namespace

std::vector<DeskRow> DeskStore::selectDesks(const QString& where, const QVariant& value) const {
    SqlQuery q(fDatabase,
               u"SELECT "_s + kDeskColumns + u" FROM desks WHERE "_s + where + u" ORDER BY id"_s);
    if (value.isValid())
        q.bind(value);
    q.exec();
    std::vector<DeskRow> result;
    while (q.next())
        result.push_back(readDesk(q));
    return result;
}

std::optional<DeskRow> DeskStore::desk(int id) const {
    auto rows = selectDesks(u"id = ?"_s, id);
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

std::optional<DeskRow> DeskStore::openDeskByName(const QString& name) const {
    auto rows = selectDesks(u"name = ? AND closed_at IS NULL"_s, name);
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

std::optional<DeskRow> DeskStore::startupDesk() const {
    auto rows = selectDesks(u"startup = 1 AND closed_at IS NULL"_s, {});
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

std::vector<DeskRow> DeskStore::openDesks() const {
    return selectDesks(u"closed_at IS NULL"_s, {});
}

std::unordered_map<int, DeskLines> DeskStore::openDeskPrices() const {
    std::unordered_map<int, DeskLines> lines;
    SqlQuery items(fDatabase, kOpenDeskItemPrices);
    items.exec();
    while (items.next()) {
        ItemRow item;
        item.deskId = items.integer(0);
        item.price = items.decimal(1);
        item.count = items.decimal(2);
        item.discountType = items.text(3);
        item.discount = items.decimal(4);
        lines[item.deskId].items.push_back(std::move(item));
    }
    SqlQuery discounts(fDatabase, kOpenDeskDiscountAmounts);
    discounts.exec();
    while (discounts.next()) {
        DiscountRow discount;
        discount.deskId = discounts.integer(0);
        discount.discountType = discounts.text(1);
        discount.discount = discounts.decimal(2);
        lines[discount.deskId].discounts.push_back(std::move(discount));
    }
    return lines;
}

int DeskStore::insertDesk(const DeskRow& r) {
    SqlQuery q(fDatabase, u"INSERT INTO desks (name, note, type, startup, order_id, created_by, "
                          u"created_at, updated_at, closed_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                          u"NULL)"_s);
    q.bind(r.name)
        .bind(r.note)
        .bind(r.type)
        .bind(r.startup)
        .bind(r.orderId)
        .bind(r.createdBy)
        .bind(r.createdAt)
        .bind(r.updatedAt)
        .exec();
    return q.lastInsertId();
}

void DeskStore::updateDesk(const DeskRow& r) {
    SqlQuery(fDatabase, u"UPDATE desks SET note = ?, order_id = ?, updated_at = ?, closed_at = ? "
                        u"WHERE id = ?"_s)
        .bind(r.note)
        .bind(r.orderId)
        .bind(r.updatedAt)
        .bind(r.closedAt == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(r.closedAt))
        .bind(r.id)
        .exec();
}

std::vector<ItemRow> DeskStore::selectItems(const QString& where, int value) const {
    SqlQuery q(fDatabase,
               u"SELECT "_s + kItemColumns + u" FROM items WHERE "_s + where + u" ORDER BY id"_s);
    q.bind(value).exec();
    std::vector<ItemRow> result;
    while (q.next())
        result.push_back(readItem(q));
    return result;
}

std::vector<ItemRow> DeskStore::deskItems(int deskId) const {
    return selectItems(u"desk_id = ? AND order_id = 0"_s, deskId);
}

std::vector<ItemRow> DeskStore::orderItems(int orderId) const {
    return selectItems(u"order_id = ?"_s, orderId);
}

int DeskStore::insertItem(const ItemRow& r) {
    SqlQuery q(fDatabase,
               u"INSERT INTO items (desk_id, order_id, product_id, id_group, "
               u"id_sub_group, name, price, vat, vat_type, count, closed_count, "
               u"in_stocks, is_takeaway, is_half, discount_type, discount, "
               u"real_discount, discount_created_by, category_color, updated_at, note) "
               u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    bindItem(q, r);
    q.exec();
    return q.lastInsertId();
}

void DeskStore::updateItem(const ItemRow& r) {
    SqlQuery q(fDatabase, u"UPDATE items SET desk_id = ?, order_id = ?, product_id = ?, "
                          u"id_group = ?, id_sub_group = ?, name = ?, price = ?, vat = ?, "
                          u"vat_type = ?, count = ?, closed_count = ?, in_stocks = ?, "
                          u"is_takeaway = ?, is_half = ?, discount_type = ?, discount = ?, "
                          u"real_discount = ?, discount_created_by = ?, category_color = ?, "
                          u"updated_at = ?, note = ? WHERE id = ?"_s);
    bindItem(q, r);
    q.bind(r.id).exec();
}

void DeskStore::deleteItem(int id) {
    SqlQuery(fDatabase, u"DELETE FROM items WHERE id = ?"_s).bind(id).exec();
}

std::vector<DiscountRow> DeskStore::selectDiscounts(const QString& where, int value) const {
    SqlQuery q(fDatabase, u"SELECT "_s + kDiscountColumns + u" FROM discounts WHERE "_s + where +
                              u" ORDER BY id"_s);
    q.bind(value).exec();
    std::vector<DiscountRow> result;
    while (q.next())
        result.push_back(readDiscount(q));
    return result;
}

std::vector<DiscountRow> DeskStore::deskDiscounts(int deskId) const {
    return selectDiscounts(u"desk_id = ? AND order_id = 0"_s, deskId);
}

std::vector<DiscountRow> DeskStore::orderDiscounts(int orderId) const {
    return selectDiscounts(u"order_id = ?"_s, orderId);
}

int DeskStore::insertDiscount(const DiscountRow& r) {
    SqlQuery q(fDatabase, u"INSERT INTO discounts (desk_id, order_id, product_id, product_count, "
                          u"discount_type, discount, real_discount, created_by, updated_at) "
                          u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    bindDiscount(q, r);
    q.exec();
    return q.lastInsertId();
}

void DeskStore::updateDiscount(const DiscountRow& r) {
    SqlQuery q(fDatabase, u"UPDATE discounts SET desk_id = ?, order_id = ?, product_id = ?, "
                          u"product_count = ?, discount_type = ?, discount = ?, "
                          u"real_discount = ?, created_by = ?, updated_at = ? WHERE id = ?"_s);
    bindDiscount(q, r);
    q.bind(r.id).exec();
}

void DeskStore::deleteDiscount(int id) {
    SqlQuery(fDatabase, u"DELETE FROM discounts WHERE id = ?"_s).bind(id).exec();
}

void DeskStore::moveContentToOrder(int deskId, int orderId) {
    SqlQuery(fDatabase, u"UPDATE items SET order_id = ? WHERE desk_id = ? AND order_id = 0"_s)
        .bind(orderId)
        .bind(deskId)
        .exec();
    SqlQuery(fDatabase, u"UPDATE discounts SET order_id = ? WHERE desk_id = ? AND order_id = 0"_s)
        .bind(orderId)
        .bind(deskId)
        .exec();
}
