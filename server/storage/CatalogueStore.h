#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

struct RestaurantRow {
    QString hash, name, city, street, phone, www, zip;
    int defaultCurrencyId = 0;
    Extended vatFull = 21, vatReduced = 15, vatReduced2 = 10, vatReduced3 = 12, vatNone = 0;
    QString invoicesName, invoicesIco, invoicesDic;
    bool invoicesIsPayer = false;
    QString versionBar, versionServer;
    QString rooms; // the room map: a JSON array of rooms
};

struct CategoryRow {
    int id = 0;
    QString name, color;
    int position = 0;
    QString description;
    TDateTime createdAt = 0, updatedAt = 0;
    // The kitchen or bar display its products' tickets go to.
    QString station;
};

struct ProductRow {
    int id = 0;
    int categoryId = 0;
    QString name;
    int position = 0;
    int priceNormal = 0, priceReduced = 0; // whole crowns, as the terminal reads them
    bool halfEnabled = false;
    Extended halfPriceNormal = 0, halfPriceReduced = 0;
    QString vatNormal, vatTakeAway, ean, plu;
    bool onTableClose = false;
    QString categoryColor; // read only, from the category
};

struct StockCategoryRow {
    int id = 0;
    QString name;
};

struct StockItemRow {
    int id = 0;
    int categoryId = 0;
    QString categoryName; // read only
    QString name, unit;
    bool takingRecalc = false;
    int packVolume = 0, emptyPack = 0, fullPack = 0;
    Extended realQuantity = 0;
    int tolerancy = 0;
};

// The restaurant's configuration, catalogue and stock list.
class CatalogueStore {
public:
    explicit CatalogueStore(Database& aDatabase) : fDatabase(aDatabase) {}

    void saveRestaurant(const RestaurantRow& row);
    std::optional<RestaurantRow> restaurant() const;
    // The versions the terminals are told of.
    void saveVersions(const QString& bar, const QString& server);

    void addCategory(const CategoryRow& row);
    std::vector<CategoryRow> categories() const;

    void addProduct(const ProductRow& row);
    std::vector<ProductRow> products() const;
    std::optional<ProductRow> product(int id) const;
    // The station of the product's category; nothing for a product not in the catalogue.
    std::optional<QString> stationOf(int productId) const;

    void addStockCategory(const StockCategoryRow& row);
    std::vector<StockCategoryRow> stockCategories() const;
    void addStockItem(const StockItemRow& row);
    std::vector<StockItemRow> stockItems() const;
    bool hasStockItem(int id) const;
    void addStockCount(int stockItemId, int userId, Extended value, const QString& deviceId,
                       TDateTime now);

private:
    Database& fDatabase;
};
