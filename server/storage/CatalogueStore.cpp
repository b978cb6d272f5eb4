#include "storage/CatalogueStore.h"

#include "storage/Database.h"

using namespace Qt::Literals::StringLiterals;

void CatalogueStore::saveRestaurant(const RestaurantRow& r) {
    SqlQuery(fDatabase,
             u"INSERT OR REPLACE INTO restaurant (id, hash, name, city, street, phone, www, zip, "
             u"default_currency_id, vat_full, vat_reduced, vat_reduced2, vat_reduced3, vat_none, "
             u"invoices_name, invoices_ico, invoices_dic, invoices_is_payer, version_bar, "
             u"version_server, rooms) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
             u"?, ?, ?, ?)"_s)
        .bind(r.hash)
        .bind(r.name)
        .bind(r.city)
        .bind(r.street)
        .bind(r.phone)
        .bind(r.www)
        .bind(r.zip)
        .bind(r.defaultCurrencyId)
        .bind(r.vatFull)
        .bind(r.vatReduced)
        .bind(r.vatReduced2)
        .bind(r.vatReduced3)
        .bind(r.vatNone)
        .bind(r.invoicesName)
        .bind(r.invoicesIco)
        .bind(r.invoicesDic)
        .bind(r.invoicesIsPayer)
        .bind(r.versionBar)
        .bind(r.versionServer)
        .bind(r.rooms)
        .exec();
}

std::optional<RestaurantRow> CatalogueStore::restaurant() const {
    SqlQuery q(fDatabase,
               u"SELECT hash, name, city, street, phone, www, zip, default_currency_id, vat_full, "
               u"vat_reduced, vat_reduced2, vat_reduced3, vat_none, invoices_name, invoices_ico, "
               u"invoices_dic, invoices_is_payer, version_bar, version_server, rooms "
               u"FROM restaurant WHERE id = 1"_s);
    q.exec();
    if (!q.next())
        return std::nullopt;
    RestaurantRow r;
    r.hash = q.text(0);
    r.name = q.text(1);
    r.city = q.text(2);
    r.street = q.text(3);
    r.phone = q.text(4);
    r.www = q.text(5);
    r.zip = q.text(6);
    r.defaultCurrencyId = q.integer(7);
    r.vatFull = q.decimal(8);
    r.vatReduced = q.decimal(9);
    r.vatReduced2 = q.decimal(10);
    r.vatReduced3 = q.decimal(11);
    r.vatNone = q.decimal(12);
    r.invoicesName = q.text(13);
    r.invoicesIco = q.text(14);
    r.invoicesDic = q.text(15);
    r.invoicesIsPayer = q.flag(16);
    r.versionBar = q.text(17);
    r.versionServer = q.text(18);
    r.rooms = q.text(19);
    return r;
}

void CatalogueStore::addCategory(const CategoryRow& r) {
    SqlQuery(fDatabase, u"INSERT INTO categories (id, name, color, position, description, "
                        u"created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)"_s)
        .bind(r.id)
        .bind(r.name)
        .bind(r.color)
        .bind(r.position)
        .bind(r.description)
        .bind(r.createdAt)
        .bind(r.updatedAt)
        .exec();
}

std::vector<CategoryRow> CatalogueStore::categories() const {
    SqlQuery q(fDatabase, u"SELECT id, name, color, position, description, created_at, "
                          u"updated_at FROM categories ORDER BY position, id"_s);
    q.exec();
    std::vector<CategoryRow> result;
    while (q.next())
        result.push_back(
            {q.integer(0), q.text(1), q.text(2), q.integer(3), q.text(4), q.real(5), q.real(6)});
    return result;
}

void CatalogueStore::addProduct(const ProductRow& r) {
    SqlQuery(fDatabase,
             u"INSERT INTO products (id, category_id, name, position, price_normal, price_reduced, "
             u"half_enabled, half_price_normal, half_price_reduced, vat_normal, vat_takeaway, ean, "
             u"plu, on_table_close) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
        .bind(r.id)
        .bind(r.categoryId)
        .bind(r.name)
        .bind(r.position)
        .bind(r.priceNormal)
        .bind(r.priceReduced)
        .bind(r.halfEnabled)
        .bind(r.halfPriceNormal)
        .bind(r.halfPriceReduced)
        .bind(r.vatNormal)
        .bind(r.vatTakeAway)
        .bind(r.ean)
        .bind(r.plu)
        .bind(r.onTableClose)
        .exec();
}

std::vector<ProductRow> CatalogueStore::products() const {
    SqlQuery q(fDatabase,
               u"SELECT p.id, p.category_id, p.name, p.position, p.price_normal, p.price_reduced, "
               u"p.half_enabled, p.half_price_normal, p.half_price_reduced, p.vat_normal, "
               u"p.vat_takeaway, p.ean, p.plu, p.on_table_close, c.color FROM products p "
               u"JOIN categories c ON c.id = p.category_id ORDER BY p.category_id, p.position, "
               u"p.id"_s);
    q.exec();
    std::vector<ProductRow> result;
    while (q.next()) {
        ProductRow r;
        r.id = q.integer(0);
        r.categoryId = q.integer(1);
        r.name = q.text(2);
        r.position = q.integer(3);
        r.priceNormal = q.integer(4);
        r.priceReduced = q.integer(5);
        r.halfEnabled = q.flag(6);
        r.halfPriceNormal = q.decimal(7);
        r.halfPriceReduced = q.decimal(8);
        r.vatNormal = q.text(9);
        r.vatTakeAway = q.text(10);
        r.ean = q.text(11);
        r.plu = q.text(12);
        r.onTableClose = q.flag(13);
        r.categoryColor = q.text(14);
        result.push_back(std::move(r));
    }
    return result;
}

void CatalogueStore::addStockCategory(const StockCategoryRow& r) {
    SqlQuery(fDatabase, u"INSERT INTO stock_categories (id, name) VALUES (?, ?)"_s)
        .bind(r.id)
        .bind(r.name)
        .exec();
}

std::vector<StockCategoryRow> CatalogueStore::stockCategories() const {
    SqlQuery q(fDatabase, u"SELECT id, name FROM stock_categories ORDER BY id"_s);
    q.exec();
    std::vector<StockCategoryRow> result;
    while (q.next())
        result.push_back({q.integer(0), q.text(1)});
    return result;
}

void CatalogueStore::addStockItem(const StockItemRow& r) {
    SqlQuery(fDatabase,
             u"INSERT INTO stock_items (id, category_id, name, unit, taking_recalc, pack_volume, "
             u"empty_pack, full_pack, real_quantity, tolerancy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
             u"?, ?)"_s)
        .bind(r.id)
        .bind(r.categoryId)
        .bind(r.name)
        .bind(r.unit)
        .bind(r.takingRecalc)
        .bind(r.packVolume)
        .bind(r.emptyPack)
        .bind(r.fullPack)
        .bind(r.realQuantity)
        .bind(r.tolerancy)
        .exec();
}

std::vector<StockItemRow> CatalogueStore::stockItems() const {
    SqlQuery q(fDatabase, u"SELECT s.id, s.category_id, c.name, s.name, s.unit, s.taking_recalc, "
                          u"s.pack_volume, s.empty_pack, s.full_pack, s.real_quantity, s.tolerancy "
                          u"FROM stock_items s JOIN stock_categories c ON c.id = s.category_id "
                          u"ORDER BY s.category_id, s.id"_s);
    q.exec();
    std::vector<StockItemRow> result;
    while (q.next()) {
        StockItemRow r;
        r.id = q.integer(0);
        r.categoryId = q.integer(1);
        r.categoryName = q.text(2);
        r.name = q.text(3);
        r.unit = q.text(4);
        r.takingRecalc = q.flag(5);
        r.packVolume = q.integer(6);
        r.emptyPack = q.integer(7);
        r.fullPack = q.integer(8);
        r.realQuantity = q.decimal(9);
        r.tolerancy = q.integer(10);
        result.push_back(std::move(r));
    }
    return result;
}

bool CatalogueStore::hasStockItem(int id) const {
    SqlQuery q(fDatabase, u"SELECT 1 FROM stock_items WHERE id = ?"_s);
    q.bind(id).exec();
    return q.next();
}

void CatalogueStore::addStockCount(int stockItemId, int userId, Extended value,
                                   const QString& deviceId, TDateTime now) {
    SqlQuery(fDatabase, u"INSERT INTO stock_counts (stock_item_id, user_id, value, device_id, "
                        u"created_at) VALUES (?, ?, ?, ?, ?)"_s)
        .bind(stockItemId)
        .bind(userId)
        .bind(value)
        .bind(deviceId)
        .bind(now)
        .exec();
    // The count is the quantity found; the next stock taking expects it.
    SqlQuery(fDatabase, u"UPDATE stock_items SET real_quantity = ? WHERE id = ?"_s)
        .bind(value)
        .bind(stockItemId)
        .exec();
}
