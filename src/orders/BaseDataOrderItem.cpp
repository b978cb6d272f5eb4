#include "orders/BaseDataOrderItem.h"

#include "core/DateText.h"
#include "data/JsonRead.h"
#include "records/DataCategory.h"
#include "records/DataProduct.h"

#include <cstdlib>

TBaseDataOrderItem::TBaseDataOrderItem() {
    TableName = QStringLiteral("orders_items");
    ClearData();
}

void TBaseDataOrderItem::ClearData() {
    TData::ClearData();
    IDDesk = 0;
    IDOrder = 0;
    IDProduct = 0;
    IDGroup = 0;
    IDSubGroupX = 0;
    Name.clear();
    Price = 0;
    Vat = 0;
    VatType.clear();
    Count = 0;
    ClosedCount = 0;
    InStocks = 0;
    IsTakeAway = false;
    IsHalf = false;
    Printed = false;
    Note.clear();
    DiscountType.clear();
    Discount = 0;
    RealDiscount = 0;
    DiscountCreatedBy = 0;
    UpdatedAt = 0;
    _CategoryColor.clear();
}

void TBaseDataOrderItem::Assign(const TData* aData) {
    TData::Assign(aData);
    const auto* item = dynamic_cast<const TBaseDataOrderItem*>(aData);
    if (!item)
        return;
    IDDesk = item->IDDesk;
    IDOrder = item->IDOrder;
    IDProduct = item->IDProduct;
    IDGroup = item->IDGroup;
    IDSubGroupX = item->IDSubGroupX;
    Name = item->Name;
    Price = RoundToEven(item->Price);
    Vat = item->Vat;
    VatType = item->VatType;
    Count = item->Count;
    ClosedCount = item->ClosedCount;
    InStocks = item->InStocks;
    IsTakeAway = item->IsTakeAway;
    IsHalf = item->IsHalf;
    Printed = item->Printed;
    Note = item->Note;
    DiscountType = item->DiscountType;
    Discount = item->Discount;
    RealDiscount = item->RealDiscount;
    DiscountCreatedBy = item->DiscountCreatedBy;
    UpdatedAt = item->UpdatedAt;
    _CategoryColor = item->_CategoryColor;
}

std::unique_ptr<TData> TBaseDataOrderItem::Clone() const {
    return CloneAs(*this);
}

bool TBaseDataOrderItem::Assign(const JsonValue& aJsonValue) {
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
            else if (key == u"id_group")
                IDGroup = json::Int(value);
            else if (key == u"id_sub_group")
                IDSubGroupX = json::Int(value);
            else if (key == u"name")
                Name = value.text();
            else if (key == u"price")
                json::FloatIfValid(value, Price);
            else if (key == u"vat")
                json::FloatIfValid(value, Vat);
            else if (key == u"vat_type")
                VatType = value.text();
            else if (key == u"count")
                json::FloatIfValid(value, Count);
            else if (key == u"closed_count")
                ClosedCount = json::Float(value);
            else if (key == u"in_stocks")
                InStocks = json::Float(value);
            else if (key == u"is_takeaway")
                IsTakeAway = json::IsOneOrTrue(value);
            else if (key == u"is_half")
                IsHalf = json::IsOneOrTrue(value);
            else if (key == u"discount_type")
                DiscountType = value.text();
            else if (key == u"discount")
                json::FloatIfValid(value, Discount);
            else if (key == u"real_discount")
                json::FloatIfValid(value, RealDiscount);
            else if (key == u"discount_created_by")
                json::IntIfValid(value, DiscountCreatedBy);
            else if (key == u"_category_color")
                _CategoryColor = value.text();
            else if (key == u"updated_at")
                UpdatedAt = json::DateTime(value);
            else if (key == u"note")
                Note = value.text();
        });
    Exists = read && (ID != 0 || IDProduct != 0 || Count != 0);
    return Exists;
}

JsonValue TBaseDataOrderItem::ToJSON() const {
    JsonValue object = JsonValue::object();
    object.add(QStringLiteral("id"), QString::number(ID));
    object.add(QStringLiteral("desk_id"), QString::number(IDDesk));
    object.add(QStringLiteral("order_id"), QString::number(IDOrder));
    object.add(QStringLiteral("product_id"), QString::number(IDProduct));
    object.add(QStringLiteral("id_group"), QString::number(IDGroup));
    object.add(QStringLiteral("id_sub_group"), QString::number(IDSubGroupX));
    object.add(QStringLiteral("name"), Name.str());
    object.add(QStringLiteral("price"), FloatToStr(Price));
    object.add(QStringLiteral("vat"), FloatToStr(Vat));
    object.add(QStringLiteral("vat_type"), VatType.str());
    object.add(QStringLiteral("count"), FloatToStr(Count));
    object.add(QStringLiteral("closed_count"), FloatToStr(ClosedCount));
    object.add(QStringLiteral("in_stocks"), FloatToStr(InStocks));
    object.add(QStringLiteral("is_takeaway"), BooleanToStrInt(IsTakeAway));
    object.add(QStringLiteral("is_half"), BooleanToStrInt(IsHalf));
    object.add(QStringLiteral("discount_type"), DiscountType.str());
    object.add(QStringLiteral("discount"), FloatToStr(Discount));
    object.add(QStringLiteral("real_discount"), FloatToStr(RealDiscount));
    // The server reads the key with this spelling.
    object.add(QStringLiteral("discount_crated_by"), QString::number(DiscountCreatedBy));
    object.add(QStringLiteral("updated_at"), DateTimeToISOStr(UpdatedAt));
    object.add(QStringLiteral("_category_color"), _CategoryColor.str());
    // Last, so that readers that know only the keys before it are not disturbed. Without it
    // the server cannot keep the line's note and the next reload loses it.
    object.add(QStringLiteral("note"), Note.str());
    return object;
}

int TBaseDataOrderItem::GetProductID() const {
    return std::abs(IDProduct);
}

int TBaseDataOrderItem::GetButtonIdentificator() const {
    return IsHalf && IDProduct > 0 ? -IDProduct : IDProduct;
}

bool TBaseDataOrderItem::HasSameLine(const TBaseDataOrderItem& aData) const {
    return GetButtonIdentificator() == aData.GetButtonIdentificator() && Name == aData.Name &&
           Price == aData.Price && Vat == aData.Vat && VatType == aData.VatType &&
           DiscountType == aData.DiscountType && Discount == aData.Discount;
}

bool TBaseDataOrderItem::IsSame(const TBaseDataOrderItem& aData) const {
    return HasSameLine(aData) && Note == aData.Note;
}

bool TBaseDataOrderItem::IsExactlySame(const TBaseDataOrderItem& aData) const {
    return HasSameLine(aData) && IDGroup == aData.IDGroup && IDSubGroupX == aData.IDSubGroupX &&
           IsNew() == aData.IsNew();
}

Extended TBaseDataOrderItem::GetRealDiscount() const {
    if (DiscountType == u"%")
        return Price * Count / 100 * Discount;
    if (DiscountType == u"$")
        return Discount * Count;
    return 0;
}

Extended TBaseDataOrderItem::GetFinalPrice() const {
    return Count * Price - RealDiscount;
}

QString TBaseDataOrderItem::GetDiscountInfo() const {
    if (DiscountType == u"%")
        return QStringLiteral(" - ") + FloatToStr(Discount) + u'%';
    if (DiscountType == u"$")
        return QStringLiteral(" - ") + DisplayPrice(Discount);
    return {};
}

QString TBaseDataOrderItem::GetCategoryColor() {
    if (_CategoryColor.isEmpty() && IDProduct != 0) {
        TDataProduct product;
        product.GetDataFromCache(GetProductID());
        if (product.Exists) {
            TDataCategory category;
            category.GetDataFromCache(product.IDCategory);
            if (category.Exists)
                _CategoryColor = category.Color;
        }
    }
    if (IDProduct == 0)
        _CategoryColor = QStringLiteral("E88A06");
    return _CategoryColor;
}
