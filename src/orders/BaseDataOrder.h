#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"
#include "orders/BaseDataOrderItem.h"
#include "orders/PaymentPart.h"

#include <memory>

using TOrderItems = TOwningList<TBaseDataOrderItem>;

// A paid desk as the server closed it: number, payment method, total, EET data, items.
class TBaseDataOrder : public TData {
public:
    TBaseDataOrder();

    void ClearData() override;
    // A copy shares the source's item list instead of duplicating it.
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    bool Assign(const JsonValue& aJsonValue);

    int IDDesk = 0;
    int IDClosure = 0; // 0 until a day closing contains the order
    int IDInTavernica = 0;
    int Number = 0;
    ShortString<50> Typ; // "NORMAL" or "TAKEAWAY"
    ShortString<100> Source;
    ShortString<100> PaymentMethod;
    ShortString<100> DeskName; // not sent by the server; see Desk_Name
    ShortString<100> DeskType;
    int DeskCreatedBy = 0;
    TDateTime DeskCreatedAt = 0;
    QString Note;
    ShortString<20> SyncType;
    ShortString<100> UUID;
    bool EETEnabled = false;
    TDateTime EETSynced = 0;
    QString EETMessage;
    QString PKP;
    QString BKP;
    QString FIK;
    bool Synced = false;
    TDateTime TVSynced = 0;
    TDateTime TakeDate = 0;
    TDateTime DateTimeLocal = 0;
    TDateTime Closed = 0;
    int CreatedBy = 0;
    TDateTime CreatedAt = 0;
    Extended Total = 0;
    ShortString<36> User_Name;
    ShortString<100> Desk_Name;
    ShortString<8> Items_Count;
    std::shared_ptr<TOrderItems> Items;
    bool IsProduction = false;
    TDateTime UpdatedAt = 0;
    ShortString<5> DiscountType;
    Extended Discount = 0;
    Extended RealDiscount = 0;
    ShortString<10> StornoType;
    int StornoId = 0;
    // The parts of a payment split between methods, as the server stored them.
    TPaymentParts Payments;
};
