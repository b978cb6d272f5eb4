#include "orders/BaseDataOrder.h"

#include "core/Errors.h"
#include "core/Log.h"
#include "data/JsonRead.h"

TBaseDataOrder::TBaseDataOrder() {
    TableName = QStringLiteral("orders");
    ClearData();
}

void TBaseDataOrder::ClearData() {
    TData::ClearData();
    IDDesk = 0;
    IDClosure = 0;
    IDInTavernica = 0;
    Number = 0;
    Typ.clear();
    Source.clear();
    PaymentMethod.clear();
    DeskName.clear();
    DeskType.clear();
    DeskCreatedBy = 0;
    DeskCreatedAt = 0;
    Note.clear();
    SyncType.clear();
    UUID.clear();
    EETEnabled = false;
    EETSynced = 0;
    EETMessage.clear();
    PKP.clear();
    BKP.clear();
    FIK.clear();
    Synced = false;
    TVSynced = 0;
    TakeDate = 0;
    DateTimeLocal = 0;
    Closed = 0;
    CreatedBy = 0;
    CreatedAt = 0;
    Total = 0;
    User_Name.clear();
    Desk_Name.clear();
    Items_Count.clear();
    Items = std::make_shared<TOrderItems>();
    IsProduction = false;
    UpdatedAt = 0;
    DiscountType.clear();
    Discount = 0;
    RealDiscount = 0;
    StornoType = QStringLiteral("NONE");
    StornoId = 0;
}

void TBaseDataOrder::Assign(const TData* aData) {
    TData::Assign(aData);
    const auto* order = dynamic_cast<const TBaseDataOrder*>(aData);
    if (!order)
        return;
    IDDesk = order->IDDesk;
    IDClosure = order->IDClosure;
    IDInTavernica = order->IDInTavernica;
    Number = order->Number;
    Typ = order->Typ;
    Source = order->Source;
    PaymentMethod = order->PaymentMethod;
    DeskName = order->DeskName;
    DeskType = order->DeskType;
    DeskCreatedBy = order->DeskCreatedBy;
    DeskCreatedAt = order->DeskCreatedAt;
    Note = order->Note;
    SyncType = order->SyncType;
    UUID = order->UUID;
    EETEnabled = order->EETEnabled;
    EETSynced = order->EETSynced;
    EETMessage = order->EETMessage;
    PKP = order->PKP;
    BKP = order->BKP;
    FIK = order->FIK;
    Synced = order->Synced;
    TVSynced = order->TVSynced;
    TakeDate = order->TakeDate;
    DateTimeLocal = order->DateTimeLocal;
    Closed = order->Closed;
    CreatedBy = order->CreatedBy;
    CreatedAt = order->CreatedAt;
    Total = order->Total;
    User_Name = order->User_Name;
    Desk_Name = order->Desk_Name;
    Items_Count = order->Items_Count;
    Items = order->Items;
    IsProduction = order->IsProduction;
    UpdatedAt = order->UpdatedAt;
    DiscountType = order->DiscountType;
    Discount = order->Discount;
    RealDiscount = order->RealDiscount;
    StornoType = order->StornoType;
    StornoId = order->StornoId;
}

std::unique_ptr<TData> TBaseDataOrder::Clone() const {
    return CloneAs(*this);
}

bool TBaseDataOrder::Assign(const JsonValue& aJsonValue) {
    const bool read =
        json::ReadPairs(*this, aJsonValue, [this](QStringView key, const JsonValue& value) {
            if (key == u"id")
                ID = json::Int(value);
            else if (key == u"desk_id")
                IDDesk = json::Int(value);
            else if (key == u"id_closure")
                IDClosure = json::Int(value);
            else if (key == u"id_in_tavernica" || key == u"tavernica_id")
                IDInTavernica = json::Int(value);
            else if (key == u"storno_id")
                StornoId = json::Int(value);
            else if (key == u"number")
                json::IntIfValid(value, Number);
            else if (key == u"desk_created_by")
                json::IntIfValid(value, DeskCreatedBy);
            else if (key == u"created_by")
                json::IntIfValid(value, CreatedBy);
            else if (key == u"type")
                Typ = value.text();
            else if (key == u"source")
                Source = value.text();
            else if (key == u"payment_method")
                PaymentMethod = value.text();
            else if (key == u"sync_type")
                SyncType = value.text();
            else if (key == u"uuid")
                UUID = value.text();
            else if (key == u"user_name")
                User_Name = value.text();
            else if (key == u"desk_name")
                Desk_Name = value.text();
            else if (key == u"items_count")
                Items_Count = value.text();
            else if (key == u"discount_type")
                DiscountType = value.text();
            else if (key == u"storno_type")
                StornoType = value.text();
            else if (key == u"note")
                Note = value.text();
            else if (key == u"eet_message")
                EETMessage = value.text();
            else if (key == u"pkp")
                PKP = value.text();
            else if (key == u"bkp")
                BKP = value.text();
            else if (key == u"fik")
                FIK = value.text();
            else if (key == u"eet_enabled")
                EETEnabled = json::IsOneOrTrue(value);
            else if (key == u"synced")
                Synced = json::IsOneOrTrue(value);
            else if (key == u"eet_synced")
                EETSynced = json::DateTime(value);
            else if (key == u"datetime_local")
                DateTimeLocal = json::DateTime(value);
            else if (key == u"tv_synced")
                TVSynced = json::DateTime(value);
            else if (key == u"take_data")
                TakeDate = json::DateTime(value);
            else if (key == u"closed")
                Closed = json::DateTime(value);
            else if (key == u"created_at")
                CreatedAt = json::DateTime(value);
            else if (key == u"updated_at")
                UpdatedAt = json::DateTime(value);
            else if (key == u"total")
                Total = MyStrToFloat(value.text());
            else if (key == u"discount")
                json::FloatIfValid(value, Discount);
            else if (key == u"real_discount")
                json::FloatIfValid(value, RealDiscount);
            else if (key == u"items")
                ReadItems(value);
        });
    Exists = read && ID != 0;
    return Exists;
}

// Item errors never reject the order: a bad item is dropped, a bad list keeps what was read.
void TBaseDataOrder::ReadItems(const JsonValue& aItems) {
    Items = std::make_shared<TOrderItems>();
    try {
        if (!aItems.isArray())
            throw JsonError(QStringLiteral("Očekáváno pole JSON: ") + json::Excerpt(aItems));
        for (const JsonValue& element : aItems.elements()) {
            auto item = std::make_unique<TBaseDataOrderItem>();
            if (item->Assign(element))
                Items->push_back(std::move(item));
            else
                Log(QStringLiteral("Chyba parsování response polozek objednávky"));
        }
    } catch (const std::exception& error) {
        Log(QStringLiteral("ERROR: ") + ErrorClassName(error) + QStringLiteral(": ") +
            ErrorMessage(error));
    }
}
