#include "orders/DataDiscount.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "data/JsonRead.h"

TDataDiscount::TDataDiscount() {
    TableName = QStringLiteral("discounts");
    ClearData();
}

void TDataDiscount::ClearData() {
    TData::ClearData();
    IDDesk = 0;
    IDOrder = 0;
    IDProduct = 0;
    ProductCount = 0;
    DiscountType.clear();
    Discount = 0;
    RealDiscount = 0;
    CreatedBy = 0;
    UpdatedAt = Clock::Now();
}

void TDataDiscount::Assign(const TData* aData) {
    TData::Assign(aData);
    const auto* discount = dynamic_cast<const TDataDiscount*>(aData);
    if (!discount)
        return;
    IDDesk = discount->IDDesk;
    IDOrder = discount->IDOrder;
    IDProduct = discount->IDProduct;
    ProductCount = discount->ProductCount;
    DiscountType = discount->DiscountType;
    Discount = discount->Discount;
    RealDiscount = discount->RealDiscount;
    CreatedBy = discount->CreatedBy;
    UpdatedAt = discount->UpdatedAt;
}

std::unique_ptr<TData> TDataDiscount::Clone() const {
    return CloneAs(*this);
}

bool TDataDiscount::Assign(const JsonValue& aJsonValue) {
    const bool read =
        json::ReadPairs(*this, aJsonValue, [this](QStringView key, const JsonValue& value) {
            if (key == u"id")
                ID = json::Int(value);
            else if (key == u"desk_id")
                IDDesk = json::Int(value);
            else if (key == u"order_id")
                IDOrder = json::Int(value);
            else if (key == u"product_id")
                IDProduct = json::Int(value);
            else if (key == u"created_by")
                CreatedBy = json::Int(value);
            else if (key == u"product_count")
                json::FloatIfValid(value, ProductCount);
            else if (key == u"discount")
                json::FloatIfValid(value, Discount);
            else if (key == u"real_discount")
                json::FloatIfValid(value, RealDiscount);
            else if (key == u"discount_type")
                DiscountType = value.text();
            else if (key == u"updated_at")
                UpdatedAt = json::DateTime(value);
        });
    Exists = read && Discount != 0;
    return Exists;
}

JsonValue TDataDiscount::ToJSON() const {
    JsonValue object = JsonValue::object();
    object.add(QStringLiteral("id"), QString::number(ID));
    object.add(QStringLiteral("desk_id"), QString::number(IDDesk));
    object.add(QStringLiteral("order_id"), QString::number(IDOrder));
    object.add(QStringLiteral("product_id"), QString::number(IDProduct));
    object.add(QStringLiteral("product_count"), FloatToStr(ProductCount));
    object.add(QStringLiteral("discount_type"), DiscountType.str());
    object.add(QStringLiteral("discount"), FloatToStr(Discount));
    object.add(QStringLiteral("real_discount"), FloatToStr(RealDiscount));
    object.add(QStringLiteral("created_by"), QString::number(CreatedBy));
    object.add(QStringLiteral("updated_at"), DateTimeToISOStr(UpdatedAt));
    return object;
}
