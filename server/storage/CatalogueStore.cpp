/*
 * Maps the restaurant settings, categories, products, stock categories and stock items to their
 * tables through constant column arrays, from which each RowTable builds its SELECT and INSERT
 * text, its binds and its row reading. Two local helpers run those statements, and the remaining
 * methods write their SQL by hand. read() assigns indexes in array order over the selected
 * columns, so each array's order is also the order its SELECT lists columns and its INSERT binds
 * them.
 */
#include "storage/CatalogueStore.h"

#include "storage/Columns.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using RestaurantColumns = Columns<RestaurantRow>;
// The id column is neither selected nor bound: every INSERT writes the literal 1, so the table
// holds one restaurant row. read() skips this column, so the remaining columns start at index 0.
constexpr Column<RestaurantRow> kRestaurantColumns[] = {
    // The one restaurant of the server.
    RestaurantColumns::constant(u"id", u"1"),
    RestaurantColumns::of<&RestaurantRow::hash>(u"hash"),
    RestaurantColumns::of<&RestaurantRow::name>(u"name"),
    RestaurantColumns::of<&RestaurantRow::city>(u"city"),
    RestaurantColumns::of<&RestaurantRow::street>(u"street"),
    RestaurantColumns::of<&RestaurantRow::phone>(u"phone"),
    RestaurantColumns::of<&RestaurantRow::www>(u"www"),
    RestaurantColumns::of<&RestaurantRow::zip>(u"zip"),
    RestaurantColumns::of<&RestaurantRow::defaultCurrencyId>(u"default_currency_id"),
    RestaurantColumns::of<&RestaurantRow::vatFull>(u"vat_full"),
    RestaurantColumns::of<&RestaurantRow::vatReduced>(u"vat_reduced"),
    RestaurantColumns::of<&RestaurantRow::vatReduced2>(u"vat_reduced2"),
    RestaurantColumns::of<&RestaurantRow::vatReduced3>(u"vat_reduced3"),
    RestaurantColumns::of<&RestaurantRow::vatNone>(u"vat_none"),
    RestaurantColumns::of<&RestaurantRow::invoicesName>(u"invoices_name"),
    RestaurantColumns::of<&RestaurantRow::invoicesIco>(u"invoices_ico"),
    RestaurantColumns::of<&RestaurantRow::invoicesDic>(u"invoices_dic"),
    RestaurantColumns::of<&RestaurantRow::invoicesIsPayer>(u"invoices_is_payer"),
    RestaurantColumns::of<&RestaurantRow::versionBar>(u"version_bar"),
    RestaurantColumns::of<&RestaurantRow::versionServer>(u"version_server"),
    RestaurantColumns::of<&RestaurantRow::rooms>(u"rooms"),
};
// Without an alias, the column names are used bare.
constexpr RowTable<RestaurantRow> kRestaurant(u"restaurant", kRestaurantColumns);

using CategoryColumns = Columns<CategoryRow>;
// Here and in the other arrays, the id is declared with of<> and not Columns::id, so it is not a
// key: INSERT writes the caller's id instead of leaving it to the database.
constexpr Column<CategoryRow> kCategoryColumns[] = {
    CategoryColumns::of<&CategoryRow::id>(u"id"),
    CategoryColumns::of<&CategoryRow::name>(u"name"),
    CategoryColumns::of<&CategoryRow::color>(u"color"),
    CategoryColumns::of<&CategoryRow::position>(u"position"),
    CategoryColumns::of<&CategoryRow::description>(u"description"),
    CategoryColumns::of<&CategoryRow::createdAt>(u"created_at"),
    CategoryColumns::of<&CategoryRow::updatedAt>(u"updated_at"),
    CategoryColumns::of<&CategoryRow::station>(u"station"),
};
constexpr RowTable<CategoryRow> kCategories(u"categories", kCategoryColumns);

using ProductColumns = Columns<ProductRow>;
constexpr Column<ProductRow> kProductColumns[] = {
    ProductColumns::of<&ProductRow::id>(u"id"),
    ProductColumns::of<&ProductRow::categoryId>(u"category_id"),
    ProductColumns::of<&ProductRow::name>(u"name"),
    ProductColumns::of<&ProductRow::position>(u"position"),
    ProductColumns::of<&ProductRow::priceNormal>(u"price_normal"),
    ProductColumns::of<&ProductRow::priceReduced>(u"price_reduced"),
    ProductColumns::of<&ProductRow::halfEnabled>(u"half_enabled"),
    ProductColumns::of<&ProductRow::halfPriceNormal>(u"half_price_normal"),
    ProductColumns::of<&ProductRow::halfPriceReduced>(u"half_price_reduced"),
    ProductColumns::of<&ProductRow::vatNormal>(u"vat_normal"),
    ProductColumns::of<&ProductRow::vatTakeAway>(u"vat_takeaway"),
    ProductColumns::of<&ProductRow::ean>(u"ean"),
    ProductColumns::of<&ProductRow::plu>(u"plu"),
    ProductColumns::of<&ProductRow::onTableClose>(u"on_table_close"),
    ProductColumns::joined<&ProductRow::categoryColor>(u"c.color"),
};
// With alias p, the stored columns are selected as p.<name> while c.color stays as written. Every
// selectSql on this table must therefore join categories as c, as products() and product() do.
constexpr RowTable<ProductRow> kProducts(u"products", kProductColumns, u"p");

using StockCategoryColumns = Columns<StockCategoryRow>;
constexpr Column<StockCategoryRow> kStockCategoryColumns[] = {
    StockCategoryColumns::of<&StockCategoryRow::id>(u"id"),
    StockCategoryColumns::of<&StockCategoryRow::name>(u"name"),
};
constexpr RowTable<StockCategoryRow> kStockCategories(u"stock_categories", kStockCategoryColumns);

using StockItemColumns = Columns<StockItemRow>;
constexpr Column<StockItemRow> kStockItemColumns[] = {
    StockItemColumns::of<&StockItemRow::id>(u"id"),
    StockItemColumns::of<&StockItemRow::categoryId>(u"category_id"),
    StockItemColumns::joined<&StockItemRow::categoryName>(u"c.name"),
    StockItemColumns::of<&StockItemRow::name>(u"name"),
    StockItemColumns::of<&StockItemRow::unit>(u"unit"),
    StockItemColumns::of<&StockItemRow::takingRecalc>(u"taking_recalc"),
    StockItemColumns::of<&StockItemRow::packVolume>(u"pack_volume"),
    StockItemColumns::of<&StockItemRow::emptyPack>(u"empty_pack"),
    StockItemColumns::of<&StockItemRow::fullPack>(u"full_pack"),
    StockItemColumns::of<&StockItemRow::realQuantity>(u"real_quantity"),
    StockItemColumns::of<&StockItemRow::tolerancy>(u"tolerancy"),
};
// The joined c.name is the third selected column, so read() gives it index 2, and every query on
// this table must join stock_categories as c.
constexpr RowTable<StockItemRow> kStockItems(u"stock_items", kStockItemColumns, u"s");

// Inserts a row with every stored column of its table.
template <class Row>
void insertRow(const Database& aDatabase, const RowTable<Row>& aTable, const Row& aRow,
               QStringView aVerb = u"INSERT") {
    // insertSql and bindInsert skip the same columns, the key and the joined ones, and bindInsert
    // also skips columns with a fixed insertAs value, so placeholders and binds line up.
    SqlQuery q(aDatabase, aTable.insertSql(aVerb));
    aTable.bindInsert(q, aRow);
    q.exec();
}

template <class Row>
std::vector<Row> selectRows(const Database& aDatabase, const RowTable<Row>& aTable,
                            const QString& aRest) {
    // aRest follows the FROM clause and may hold joins, WHERE and ORDER BY; every result row is
    // read into a Row.
    SqlQuery q(aDatabase, aTable.selectSql(aRest));
    q.exec();
    std::vector<Row> result;
    while (q.next())
        result.push_back(aTable.read(q));
    return result;
}

} // namespace

void CatalogueStore::saveRestaurant(const RestaurantRow& r) {
    // Because the id is fixed at 1, OR REPLACE overwrites the existing restaurant row, including
    // version_bar and version_server.
    insertRow(fDatabase, kRestaurant, r, u"INSERT OR REPLACE");
}

std::optional<RestaurantRow> CatalogueStore::restaurant() const {
    auto rows = selectRows(fDatabase, kRestaurant, u"WHERE id = 1"_s);
    // Empty before the first saveRestaurant.
    return rows.empty() ? std::nullopt : std::optional(std::move(rows.front()));
}

void CatalogueStore::saveVersions(const QString& bar, const QString& server) {
    // Changes nothing when no restaurant row exists yet.
    SqlQuery(fDatabase, u"UPDATE restaurant SET version_bar = ?, version_server = ? WHERE id = 1"_s)
        .bind(bar)
        .bind(server)
        .exec();
}

void CatalogueStore::addCategory(const CategoryRow& r) {
    insertRow(fDatabase, kCategories, r);
}

std::vector<CategoryRow> CatalogueStore::categories() const {
    // Position comes first, and the id breaks ties.
    return selectRows(fDatabase, kCategories, u"ORDER BY position, id"_s);
}

void CatalogueStore::addProduct(const ProductRow& r) {
    insertRow(fDatabase, kProducts, r);
}

std::vector<ProductRow> CatalogueStore::products() const {
    // The inner join leaves out any product whose category row is missing.
    return selectRows(fDatabase, kProducts,
                      u"JOIN categories c ON c.id = p.category_id "
                      u"ORDER BY p.category_id, p.position, p.id"_s);
}

std::optional<ProductRow> CatalogueStore::product(int id) const {
    // This uses the same join as products(), so the column layout that kProducts.read expects
    // holds.
    SqlQuery q(fDatabase, kProducts.selectSql(u"JOIN categories c ON c.id = p.category_id "
                                              u"WHERE p.id = ?"_s));
    q.bind(id).exec();
    if (!q.next())
        return std::nullopt;
    return kProducts.read(q);
}

void CatalogueStore::addStockCategory(const StockCategoryRow& r) {
    insertRow(fDatabase, kStockCategories, r);
}

std::vector<StockCategoryRow> CatalogueStore::stockCategories() const {
    return selectRows(fDatabase, kStockCategories, u"ORDER BY id"_s);
}

void CatalogueStore::addStockItem(const StockItemRow& r) {
    insertRow(fDatabase, kStockItems, r);
}

std::vector<StockItemRow> CatalogueStore::stockItems() const {
    // As with products, an item whose stock category is missing is not listed.
    return selectRows(fDatabase, kStockItems,
                      u"JOIN stock_categories c ON c.id = s.category_id "
                      u"ORDER BY s.category_id, s.id"_s);
}

bool CatalogueStore::hasStockItem(int id) const {
    // Only existence is checked; the row's values are not read.
    SqlQuery q(fDatabase, u"SELECT 1 FROM stock_items WHERE id = ?"_s);
    q.bind(id).exec();
    return q.next();
}

// Counting 12.5 of item 3, for example, adds a stock_counts row holding 12.5 and sets item 3's
// real_quantity to 12.5.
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

std::optional<QString> CatalogueStore::stationOf(int productId) const {
    // A found product gives its category's station text, which may be empty. Nothing comes back
    // for an unknown product, nor, because of the inner join, for one whose category row is
    // missing.
    SqlQuery q(fDatabase, u"SELECT c.station FROM products p JOIN categories c ON c.id = "
                          u"p.category_id WHERE p.id = ?"_s);
    q.bind(productId).exec();
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}
