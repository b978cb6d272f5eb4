#pragma once

#include "api/ClientRequest.h"
#include "orders/DataOrder.h"
#include "orders/DataOrderItem.h"
#include "orders/DataStorno.h"
#include "orders/DaySums.h"

#include <atomic>
#include <memory>
#include <optional>

// Paying a desk, cancelling an order, and the day closing's sums, closing and list.
class TClientRequestOrders : public TClientRequest {
public:
    bool ExecuteCreateByDesk(int aIDDesk, const QString& aOrderType, const QString& aPaymentMethod,
                             const QString& aNote, int aCreatedBy); // "CreateOrderByDesk"
    // "StornoOrder": the signed-in manager cancels the order; its items back into stock or not.
    bool ExecuteStornoOrder(int aIDOrder, int aIDUser, bool aToWareHouse);
    bool ExecuteSumOrdersToByClose();        // "SumOrdersToByClose"
    bool ExecuteCloseNewOrders(int aIDUser); // "CloseNewOrders"
    // May run away from the user-interface thread, which waits for Response.Done.
    bool ExecuteListNotClosed(); // "ListNotClosedOrders"

    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString Method;
    int IDDesk = 0;
    QString OrderType;     // "NORMAL" or "TAKEAWAY"
    QString PaymentMethod; // "CASH", "CREDIT_CARD", "TICKET" or "ENTERPRISE_ACCOUNT"
    QString Note;
    int CreatedBy = 0;
    int IDOrder = 0;
    int IDUser = 0;
    bool ToWareHouse = false;
    struct TResponse : TResponseStatus, TDaySums {
        std::unique_ptr<TDataOrder> Order; // also when it fails to read: then Exists is false
        std::optional<TOwningList<TDataOrderItem>> OrderItems;
        std::optional<TOwningList<TDataOrder>> Orders;
        std::optional<TOwningList<TDataStorno>> StornoItems;
        std::atomic<bool> Done = false;
    } Response;

private:
    bool Execute(const QString& aMethod);
    void ReadOrder(const JsonValue& aAnswer);
    void ReadSums(const JsonValue& aAnswer);
    void ReadOrders(const JsonValue& aAnswer);
};
