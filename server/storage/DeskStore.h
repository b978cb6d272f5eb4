#pragma once

#include "model/Records.h"

#include <optional>
#include <unordered_map>
#include <vector>

class Database;

// What a desk holds and has not yet paid.
struct DeskLines {
    std::vector<ItemRow> items;
    std::vector<DiscountRow> discounts;
};

// Desks with their items and desk discounts. An item or discount belongs to its desk while
// its order id is 0 and to that order afterwards.
class DeskStore {
public:
    explicit DeskStore(Database& aDatabase) : fDatabase(aDatabase) {}

    std::optional<DeskRow> desk(int id) const;
    std::optional<DeskRow> openDeskByName(const QString& name) const;
    std::optional<DeskRow> startupDesk() const;
    std::vector<DeskRow> openDesks() const;
    // The lines of every open desk by desk id, in two queries however many desks are open.
    // The rows hold only what a desk's total takes: the items' desk, price, count and
    // discount, the discounts' desk, type and amount.
    std::unordered_map<int, DeskLines> openDeskPrices() const;
    int insertDesk(const DeskRow& row);
    void updateDesk(const DeskRow& row);

    std::vector<ItemRow> deskItems(int deskId) const;
    std::vector<ItemRow> orderItems(int orderId) const;
    int insertItem(const ItemRow& row);
    void updateItem(const ItemRow& row);
    void deleteItem(int id);

    std::vector<DiscountRow> deskDiscounts(int deskId) const;
    std::vector<DiscountRow> orderDiscounts(int orderId) const;
    int insertDiscount(const DiscountRow& row);
    void updateDiscount(const DiscountRow& row);
    void deleteDiscount(int id);

    // Paying: the desk's items and discounts become the order's.
    void moveContentToOrder(int deskId, int orderId);

private:
    std::vector<DeskRow> selectDesks(const QString& where, const QVariant& value) const;
    std::vector<ItemRow> selectItems(const QString& where, int value) const;
    std::vector<DiscountRow> selectDiscounts(const QString& where, int value) const;

    Database& fDatabase;
};
