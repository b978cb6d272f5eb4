/*
 * Reads and writes desks, their items and their desk discounts through Database's pooled
 * statements. Each table's column list is paired with its table name in a RowTable, whose
 * generated SQL and row binding serve the select, insert and update methods. Deletes, the
 * total-price reads and the move to an order are written out by hand. Items and discounts stay on
 * their desk while order_id is 0, and moveContentToOrder hands them to an order by setting it.
 * None of these methods opens a transaction, so callers group them.
 */
#include "storage/DeskStore.h"

#include "storage/Columns.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using DeskColumns = Columns<DeskRow>;
// The desks columns with their row fields; kDesks below hands this list to the select, insert and
// update SQL and bindings.
constexpr Column<DeskRow> kDeskColumns[] = {
    DeskColumns::id<&DeskRow::id>(),
    DeskColumns::of<&DeskRow::name>(u"name").once(),
    DeskColumns::of<&DeskRow::note>(u"note"),
    DeskColumns::of<&DeskRow::type>(u"type").once(),
    DeskColumns::of<&DeskRow::startup>(u"startup").once(),
    DeskColumns::of<&DeskRow::orderId>(u"order_id"),
    DeskColumns::of<&DeskRow::createdBy>(u"created_by").once(),
    DeskColumns::of<&DeskRow::createdAt>(u"created_at").once(),
    DeskColumns::of<&DeskRow::updatedAt>(u"updated_at"),
    DeskColumns::momentOrNull<&DeskRow::closedAt>(u"closed_at").insertedAs(u"NULL"),
    DeskColumns::of<&DeskRow::revision>(u"revision"),
};
constexpr RowTable<DeskRow> kDesks(u"desks", kDeskColumns);

using ItemColumns = Columns<ItemRow>;
constexpr Column<ItemRow> kItemColumns[] = {
    ItemColumns::id<&ItemRow::id>(),
    ItemColumns::of<&ItemRow::deskId>(u"desk_id"),
    ItemColumns::of<&ItemRow::orderId>(u"order_id"),
    ItemColumns::of<&ItemRow::productId>(u"product_id"),
    ItemColumns::of<&ItemRow::idGroup>(u"id_group"),
    ItemColumns::of<&ItemRow::idSubGroup>(u"id_sub_group"),
    ItemColumns::of<&ItemRow::name>(u"name"),
    ItemColumns::of<&ItemRow::price>(u"price"),
    ItemColumns::of<&ItemRow::vat>(u"vat"),
    ItemColumns::of<&ItemRow::vatType>(u"vat_type"),
    ItemColumns::of<&ItemRow::count>(u"count"),
    ItemColumns::of<&ItemRow::closedCount>(u"closed_count"),
    ItemColumns::of<&ItemRow::inStocks>(u"in_stocks"),
    ItemColumns::of<&ItemRow::isTakeAway>(u"is_takeaway"),
    ItemColumns::of<&ItemRow::isHalf>(u"is_half"),
    ItemColumns::of<&ItemRow::discountType>(u"discount_type"),
    ItemColumns::of<&ItemRow::discount>(u"discount"),
    ItemColumns::of<&ItemRow::realDiscount>(u"real_discount"),
    ItemColumns::of<&ItemRow::discountCreatedBy>(u"discount_created_by"),
    ItemColumns::of<&ItemRow::categoryColor>(u"category_color"),
    ItemColumns::of<&ItemRow::updatedAt>(u"updated_at"),
    ItemColumns::of<&ItemRow::note>(u"note"),
};
constexpr RowTable<ItemRow> kItems(u"items", kItemColumns);

using DiscountColumns = Columns<DiscountRow>;
constexpr Column<DiscountRow> kDiscountColumns[] = {
    DiscountColumns::id<&DiscountRow::id>(),
    DiscountColumns::of<&DiscountRow::deskId>(u"desk_id"),
    DiscountColumns::of<&DiscountRow::orderId>(u"order_id"),
    DiscountColumns::of<&DiscountRow::productId>(u"product_id"),
    DiscountColumns::of<&DiscountRow::productCount>(u"product_count"),
    DiscountColumns::of<&DiscountRow::discountType>(u"discount_type"),
    DiscountColumns::of<&DiscountRow::discount>(u"discount"),
    DiscountColumns::of<&DiscountRow::realDiscount>(u"real_discount"),
    DiscountColumns::of<&DiscountRow::createdBy>(u"created_by"),
    DiscountColumns::of<&DiscountRow::updatedAt>(u"updated_at"),
};
constexpr RowTable<DiscountRow> kDiscounts(u"discounts", kDiscountColumns);

// Desk lines not yet paid, of desks still open.
const QString kOpenDeskItemPrices =
    u"SELECT desk_id, price, count, discount_type, discount FROM items WHERE order_id = 0 AND "
    u"desk_id IN (SELECT id FROM desks WHERE closed_at IS NULL) ORDER BY id"_s;
// Desk discounts by the same rule as the items above, also in id order within each desk.
const QString kOpenDeskDiscountAmounts =
    u"SELECT desk_id, discount_type, discount FROM discounts WHERE order_id = 0 AND "
    u"desk_id IN (SELECT id FROM desks WHERE closed_at IS NULL) ORDER BY id"_s;

} // namespace

// The query text includes the where text, so each distinct where text gets its own statement pool
// in Database. That text must hold one "?" when value is valid and none when it is an invalid
// QVariant, as startupDesk and openDesks pass. Otherwise SqlQuery::exec throws StorageError for
// the mismatch.
std::vector<DeskRow> DeskStore::selectDesks(const QString& where, const QVariant& value) const {
    SqlQuery q(fDatabase, kDesks.selectSql(u"WHERE "_s + where + u" ORDER BY id"_s));
    if (value.isValid())
        q.bind(value);
    q.exec();
    std::vector<DeskRow> result;
    while (q.next())
        result.push_back(kDesks.read(q));
    return result;
}

std::optional<DeskRow> DeskStore::desk(int id) const {
    auto rows = selectDesks(u"id = ?"_s, id);
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

// When several open desks share the name, the one with the lowest id is returned, since rows come
// ordered by id.
std::optional<DeskRow> DeskStore::openDeskByName(const QString& name) const {
    auto rows = selectDesks(u"name = ? AND closed_at IS NULL"_s, name);
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

// Of several open startup desks, the lowest id wins, as in openDeskByName.
std::optional<DeskRow> DeskStore::startupDesk() const {
    auto rows = selectDesks(u"startup = 1 AND closed_at IS NULL"_s, {});
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

std::vector<DeskRow> DeskStore::openDesks() const {
    return selectDesks(u"closed_at IS NULL"_s, {});
}

// lines[deskId] creates a desk's entry on its first row. A desk with neither unpaid items nor
// discounts is therefore absent, and one with only discounts has an empty items list. Fields not
// selected keep the row types' defaults.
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

// The SQL text is built once per process, and since statements are pooled by text, later calls
// reuse a prepared statement. Returns the id SQLite gave the new row.
int DeskStore::insertDesk(const DeskRow& r) {
    static const QString sql = kDesks.insertSql();
    SqlQuery q(fDatabase, sql);
    kDesks.bindInsert(q, r);
    q.exec();
    return q.lastInsertId();
}

// Pooled like insertDesk; which row is targeted and which columns are set come from kDesks.
void DeskStore::updateDesk(const DeskRow& r) {
    static const QString sql = kDesks.updateSql();
    SqlQuery q(fDatabase, sql);
    kDesks.bindUpdate(q, r);
    q.exec();
}

// Unlike selectDesks, the value is always bound, so the where text must hold exactly one "?".
std::vector<ItemRow> DeskStore::selectItems(const QString& where, int value) const {
    SqlQuery q(fDatabase, kItems.selectSql(u"WHERE "_s + where + u" ORDER BY id"_s));
    q.bind(value).exec();
    std::vector<ItemRow> result;
    while (q.next())
        result.push_back(kItems.read(q));
    return result;
}

// Only lines still on the desk, with order_id 0; lines already paid are read through orderItems.
std::vector<ItemRow> DeskStore::deskItems(int deskId) const {
    return selectItems(u"desk_id = ? AND order_id = 0"_s, deskId);
}

std::vector<ItemRow> DeskStore::orderItems(int orderId) const {
    return selectItems(u"order_id = ?"_s, orderId);
}

int DeskStore::insertItem(const ItemRow& r) {
    static const QString sql = kItems.insertSql();
    SqlQuery q(fDatabase, sql);
    kItems.bindInsert(q, r);
    q.exec();
    return q.lastInsertId();
}

void DeskStore::updateItem(const ItemRow& r) {
    static const QString sql = kItems.updateSql();
    SqlQuery q(fDatabase, sql);
    kItems.bindUpdate(q, r);
    q.exec();
}

// A missing id deletes nothing and is not an error.
void DeskStore::deleteItem(int id) {
    SqlQuery(fDatabase, u"DELETE FROM items WHERE id = ?"_s).bind(id).exec();
}

std::vector<DiscountRow> DeskStore::selectDiscounts(const QString& where, int value) const {
    SqlQuery q(fDatabase, kDiscounts.selectSql(u"WHERE "_s + where + u" ORDER BY id"_s));
    q.bind(value).exec();
    std::vector<DiscountRow> result;
    while (q.next())
        result.push_back(kDiscounts.read(q));
    return result;
}

std::vector<DiscountRow> DeskStore::deskDiscounts(int deskId) const {
    return selectDiscounts(u"desk_id = ? AND order_id = 0"_s, deskId);
}

std::vector<DiscountRow> DeskStore::orderDiscounts(int orderId) const {
    return selectDiscounts(u"order_id = ?"_s, orderId);
}

int DeskStore::insertDiscount(const DiscountRow& r) {
    static const QString sql = kDiscounts.insertSql();
    SqlQuery q(fDatabase, sql);
    kDiscounts.bindInsert(q, r);
    q.exec();
    return q.lastInsertId();
}

void DeskStore::updateDiscount(const DiscountRow& r) {
    static const QString sql = kDiscounts.updateSql();
    SqlQuery q(fDatabase, sql);
    kDiscounts.bindUpdate(q, r);
    q.exec();
}

void DeskStore::deleteDiscount(int id) {
    SqlQuery(fDatabase, u"DELETE FROM discounts WHERE id = ?"_s).bind(id).exec();
}

// The first bind fills SET order_id and the second the desk_id test, matching the order of the "?"
// in the text. Example: desk 7 holds items 3 and 5 with order_id 0 and item 4 of order 2. Moving
// to order 9 sets 3 and 5 to 9 and leaves 4. The two updates are separate statements, so only a
// surrounding transaction moves items and discounts together. With orderId 0 nothing changes.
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
