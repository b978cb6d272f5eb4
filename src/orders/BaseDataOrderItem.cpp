/*
 * Reads, copies, clears and writes one order line through a single field table, and adds the
 * line's arithmetic. A half portion shows as a negated product id in GetButtonIdentificator, which
 * HasSameLine compares together with name, price, VAT and discount. IsSame adds the note to that
 * comparison, and IsExactlySame adds group, subgroup and whether the line is new. Discounts are
 * computed from Price, Count and Discount. The category colour is looked up through the product
 * and category caches and then kept.
 */
#include "orders/BaseDataOrderItem.h"

#include "data/FieldTable.h"
#include "records/DataCategory.h"
#include "records/DataProduct.h"

#include <cstdlib>

namespace {

using F = fields::Of<TBaseDataOrderItem>;

// A copy carries the price rounded to a whole number (ties to even).
struct WholeOnCopy : fields::FloatIfValid {
    // Only copying goes through this rounding: 12.5 becomes 12 and 13.5 becomes 14.
    static void Copy(Extended& aTo, const Extended& aFrom) { aTo = RoundToEven(aFrom); }
};

// In the order ToJSON writes them.
constexpr fields::TField<TBaseDataOrderItem> kFields[] = {
    F::Field<&TBaseDataOrderItem::ID, fields::Int>(u"id"),
    F::Field<&TBaseDataOrderItem::IDDesk, fields::Int>(u"desk_id"),
    F::Field<&TBaseDataOrderItem::IDOrder, fields::Int>(u"order_id"),
    F::Field<&TBaseDataOrderItem::IDProduct, fields::Int>(u"product_id"),
    F::Field<&TBaseDataOrderItem::IDGroup, fields::Int>(u"id_group"),
    F::Field<&TBaseDataOrderItem::IDSubGroupX, fields::Int>(u"id_sub_group"),
    F::Field<&TBaseDataOrderItem::Name, fields::Text>(u"name"),
    F::Field<&TBaseDataOrderItem::Price, WholeOnCopy>(u"price"),
    F::Field<&TBaseDataOrderItem::Vat, fields::FloatIfValid>(u"vat"),
    F::Field<&TBaseDataOrderItem::VatType, fields::Text>(u"vat_type"),
    F::Field<&TBaseDataOrderItem::Count, fields::FloatIfValid>(u"count"),
    F::Field<&TBaseDataOrderItem::ClosedCount, fields::Float>(u"closed_count"),
    F::Field<&TBaseDataOrderItem::InStocks, fields::Float>(u"in_stocks"),
    F::Field<&TBaseDataOrderItem::IsTakeAway, fields::OneOrTrue>(u"is_takeaway"),
    F::Field<&TBaseDataOrderItem::IsHalf, fields::OneOrTrue>(u"is_half"),
    F::Kept<&TBaseDataOrderItem::Printed>(),
    F::Field<&TBaseDataOrderItem::DiscountType, fields::Text>(u"discount_type"),
    F::Field<&TBaseDataOrderItem::Discount, fields::FloatIfValid>(u"discount"),
    F::Field<&TBaseDataOrderItem::RealDiscount, fields::FloatIfValid>(u"real_discount"),
    // The server reads the key with this spelling; a line's own JSON reads back with it too.
    F::Field<&TBaseDataOrderItem::DiscountCreatedBy, fields::IntIfValid>(u"discount_created_by",
                                                                         u"discount_crated_by")
        .WrittenAs(u"discount_crated_by"),
    F::Field<&TBaseDataOrderItem::UpdatedAt, fields::DateTime>(u"updated_at"),
    F::Field<&TBaseDataOrderItem::_CategoryColor, fields::Text>(u"_category_color"),
    // Last, so that readers that know only the keys before it are not disturbed. Without it
    // the server cannot keep the line's note and the next reload loses it.
    F::Field<&TBaseDataOrderItem::Note, fields::Text>(u"note"),
};

} // namespace

TBaseDataOrderItem::TBaseDataOrderItem() {
    TableName = QStringLiteral("orders_items");
    ClearData();
}

void TBaseDataOrderItem::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
}

void TBaseDataOrderItem::Assign(const TData* aData) {
    TData::Assign(aData);
    // The base part is copied from any TData; the line fields are copied only from another line.
    if (const auto* item = dynamic_cast<const TBaseDataOrderItem*>(aData))
        fields::Copy(kFields, *this, *item);
}

std::unique_ptr<TData> TBaseDataOrderItem::Clone() const {
    return CloneAs(*this);
}

bool TBaseDataOrderItem::Assign(const JsonValue& aJsonValue) {
    const bool read = fields::ReadPairs(kFields, *this, aJsonValue);
    // A line exists when it reads and any of its id, product id or count is nonzero, so an unsaved
    // line such as {"product_id": 5} with no id still counts.
    Exists = read && (ID != 0 || IDProduct != 0 || Count != 0);
    return Exists;
}

JsonValue TBaseDataOrderItem::ToJSON() const {
    return fields::ToJSON(kFields, *this);
}

int TBaseDataOrderItem::GetProductID() const {
    // A half portion may carry a negated id; abs maps -12 back to product 12.
    return std::abs(IDProduct);
}

int TBaseDataOrderItem::GetButtonIdentificator() const {
    // For a half portion of product 12, IsHalf with IDProduct 12 gives -12 and an already negated
    // -12 stays -12; a full portion gives 12, so both encodings of a half land on one value.
    return IsHalf && IDProduct > 0 ? -IDProduct : IDProduct;
}

bool TBaseDataOrderItem::HasSameLine(const TBaseDataOrderItem& aData) const {
    // Floats compare exactly, and a line copied through Assign carries a rounded price, so a line
    // priced 12.5 and its copy at 12 do not match.
    return GetButtonIdentificator() == aData.GetButtonIdentificator() && Name == aData.Name &&
           Price == aData.Price && Vat == aData.Vat && VatType == aData.VatType &&
           DiscountType == aData.DiscountType && Discount == aData.Discount;
}

bool TBaseDataOrderItem::IsSame(const TBaseDataOrderItem& aData) const {
    return HasSameLine(aData) && Note == aData.Note;
}

bool TBaseDataOrderItem::IsExactlySame(const TBaseDataOrderItem& aData) const {
    // IsNew keeps lines apart by state: Count 2 with ClosedCount 0 is new, while Count 2 with
    // ClosedCount 1 is not.
    return HasSameLine(aData) && IDGroup == aData.IDGroup && IDSubGroupX == aData.IDSubGroupX &&
           IsNew() == aData.IsNew();
}

Extended TBaseDataOrderItem::GetRealDiscount() const {
    // Percent: Price 120, Count 2 and Discount 10 give 120*2/100*10 = 24. Fixed: Discount 15 on
    // Count 2 gives 30. Any other type gives 0.
    if (DiscountType == u"%")
        return Price * Count / 100 * Discount;
    if (DiscountType == u"$")
        return Discount * Count;
    return 0;
}

Extended TBaseDataOrderItem::GetFinalPrice() const {
    // Uses the stored RealDiscount, not GetRealDiscount: Count 2, Price 120 and RealDiscount 24
    // give 216.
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
    // The lookup runs only while the field is empty and the line is a product, and GetProductID
    // sends a half portion to its full product; a missing product or category leaves the field
    // empty, so the next call looks again.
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
    // Runs after the lookup, so a line with no product always gets this fixed colour, whatever
    // value was kept before.
    if (IDProduct == 0)
        _CategoryColor = QStringLiteral("E88A06");
    return _CategoryColor;
}
