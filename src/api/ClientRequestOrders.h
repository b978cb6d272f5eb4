#pragma once

#include "api/ClientRequest.h"
#include "orders/DataOrder.h"
#include "orders/DataOrderItem.h"
#include "orders/DataStorno.h"
#include "orders/DaySums.h"
#include "orders/bill/DeskSnapshot.h"

#include <atomic>
#include <memory>
#include <optional>

// Paying a desk, cancelling an order, and the day closing's sums, closing and list.
class TClientRequestOrders : public TClientRequest {
public:
    // Pays the desk as it was at aRevision, the bill the waiter saw; nothing when it has
    // changed since (none: whatever the desk holds). aPayments: the parts of a payment split
    // between methods, which add up to the total (none: the whole by aPaymentMethod).
    bool ExecuteCreateByDesk(int aIDDesk, const QString& aOrderType, const QString& aPaymentMethod,
                             const QString& aNote, int aCreatedBy, int aRevision = kUnknownRevision,
                             const TPaymentParts& aPayments = {}); // "CreateOrderByDesk"
    // "StornoOrder": the signed-in manager cancels the order; its items back into stock or not.
    bool ExecuteStornoOrder(int aIDOrder, int aIDUser, bool aToWareHouse);
    bool ExecuteSumOrdersToByClose(); // "SumOrdersToByClose"
    // "CloseNewOrders": the sums in the answer are those of the orders it closed, read as
    // "SumOrdersToByClose" reads them. aManagersOnly: the server refuses a user who is not a
    // manager.
    bool ExecuteCloseNewOrders(int aIDUser, bool aManagersOnly = false);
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
    int Revision = kUnknownRevision;
    TPaymentParts Payments;
    int IDOrder = 0;
    int IDUser = 0;
    bool ToWareHouse = false;
    bool ManagersOnly = false;
    struct TResponse : TResponseStatus, TDaySums {
        std::unique_ptr<TDataOrder> Order; // also when it fails to read: then Exists is false
        std::optional<TOwningList<TDataOrderItem>> OrderItems;
        std::optional<TOwningList<TDataOrder>> Orders;
        std::optional<TOwningList<TDataStorno>> StornoItems;
        std::atomic<bool> Done = false;
        // A payment refused because the desk changed meanwhile: its content now.
        std::optional<TDeskSnapshot> Current;
    } Response;

private:
    bool Execute(const QString& aMethod);
    void ReadOrder(const JsonValue& aAnswer);
    void ReadSums(const JsonValue& aAnswer);
    void ReadOrders(const JsonValue& aAnswer);
};
