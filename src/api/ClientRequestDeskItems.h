#pragma once

#include "api/ClientRequest.h"
#include "orders/DataDiscount.h"
#include "orders/DataOrderItem.h"
#include "orders/bill/DeskSnapshot.h"

#include <optional>

// The items of a desk, and cancelling part of one. Server notifications carry the same
// answer as "ListProductsInDesk" and are read here too.
class TClientRequestDeskItems : public TClientRequest {
public:
    TClientRequestDeskItems();

    bool ExecuteList(int aIDDesk); // "ListProductsInDesk"
    bool ExecuteStorno(int aIDDesk, int aIDOrderItem, int aIDUser, Extended aCount, Extended aPrice,
                       bool aToWareHouse); // "StornoProductInDesk"

    QByteArray RequestData() const;
    // Gives the answer object it read.
    JsonValue ParseResponseData(const QString& aResponseData);

    QString Method;
    int IdDesk = 0;
    int IDOrderItem = 0;
    int IDUser = 0;
    Extended Count = 0;
    Extended Price = 0;
    bool ToWareHouse = false;
    struct TResponse : TResponseStatus {
        std::optional<TOwningList<TDataOrderItem>> OrderItems;
        std::optional<TOwningList<TDataDiscount>> Discounts;
        QString Note;
        Extended RealCount = 0; // what the server actually cancelled
        int Revision = kUnknownRevision;
    } Response;

    // The listed content, copied.
    TDeskSnapshot Snapshot() const;

private:
    bool Execute(CallLog aLog, const QString& aPreparing);
    void ReadContent(const JsonValue& aAnswer);
};
