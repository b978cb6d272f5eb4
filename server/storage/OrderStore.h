#pragma once

#include "model/Records.h"

#include <optional>
#include <vector>

class Database;

// Paid orders, the cancellation records of desk items, the sent lines removed without one,
// and the day closings.
// "Open" here means not yet in a day closing.
class OrderStore {
public:
    explicit OrderStore(Database& aDatabase) : fDatabase(aDatabase) {}

    int nextOrderNumber() const;
    int insertOrder(const OrderRow& row);
    void markCancelled(int orderId, const QString& stornoType, int stornoId, TDateTime now);
    std::optional<OrderRow> order(int id) const;
    std::vector<OrderRow> openOrders() const;

    int insertStorno(const StornoRow& row);
    std::vector<StornoRow> openStornos() const;

    int insertRemovedLine(const RemovedLineRow& row);
    std::vector<RemovedLineRow> openRemovedLines() const;

    // Puts every open order, cancellation and removed line into a new closing; its id.
    int closeDay(int userId, TDateTime now);

private:
    Database& fDatabase;
};
