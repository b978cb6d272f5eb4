#pragma once

#include "model/Records.h"

#include <optional>
#include <vector>

class Database;

// Paid orders with the parts of their payment, the cancellation records of desk items, the
// sent lines removed without one, and the day closings. Closing 0 holds what is not yet in a
// day closing.
class OrderStore {
public:
    explicit OrderStore(Database& aDatabase) : fDatabase(aDatabase) {}

    int nextOrderNumber() const;
    int insertOrder(const OrderRow& row);
    void markCancelled(int orderId, const QString& stornoType, int stornoId, TDateTime now);
    std::optional<OrderRow> order(int id) const;
    std::vector<OrderRow> orders(int closureId) const;

    void insertPayment(const PaymentRow& row);
    std::vector<PaymentRow> payments(int orderId) const;
    // The amounts paid by each method in the orders of the closing.
    std::vector<PaymentRow> paymentsByMethod(int closureId) const;

    int insertStorno(const StornoRow& row);
    std::vector<StornoRow> stornos(int closureId) const;

    int insertRemovedLine(const RemovedLineRow& row);
    std::vector<RemovedLineRow> removedLines(int closureId) const;

    // Puts every order, cancellation and removed line not yet in a closing into a new one;
    // its id.
    int closeDay(int userId, TDateTime now);

private:
    Database& fDatabase;
};
