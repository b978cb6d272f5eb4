/*
 * Reads, copies, clears and writes a discount through one field table; ClearData also stamps the
 * time, and existence depends on the discount value rather than on the id.
 */
#include "orders/DataDiscount.h"

#include "core/Clock.h"
#include "data/FieldTable.h"

namespace {

using F = fields::Of<TDataDiscount>;

// In the order ToJSON writes them.
constexpr fields::TField<TDataDiscount> kFields[] = {
    F::Field<&TDataDiscount::ID, fields::Int>(u"id"),
    F::Field<&TDataDiscount::IDDesk, fields::Int>(u"desk_id"),
    F::Field<&TDataDiscount::IDOrder, fields::Int>(u"order_id"),
    F::Field<&TDataDiscount::IDProduct, fields::Int>(u"product_id"),
    F::Field<&TDataDiscount::ProductCount, fields::FloatIfValid>(u"product_count"),
    F::Field<&TDataDiscount::DiscountType, fields::Text>(u"discount_type"),
    F::Field<&TDataDiscount::Discount, fields::FloatIfValid>(u"discount"),
    F::Field<&TDataDiscount::RealDiscount, fields::FloatIfValid>(u"real_discount"),
    F::Field<&TDataDiscount::CreatedBy, fields::Int>(u"created_by"),
    F::Field<&TDataDiscount::UpdatedAt, fields::DateTime>(u"updated_at"),
};

} // namespace

TDataDiscount::TDataDiscount() {
    TableName = QStringLiteral("discounts");
    ClearData();
}

void TDataDiscount::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
    // Set after the table's clearing, so a blank discount carries the moment it was cleared,
    // whatever Clear left there.
    UpdatedAt = Clock::Now();
}

void TDataDiscount::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* discount = dynamic_cast<const TDataDiscount*>(aData))
        fields::Copy(kFields, *this, *discount);
}

std::unique_ptr<TData> TDataDiscount::Clone() const {
    return CloneAs(*this);
}

bool TDataDiscount::Assign(const JsonValue& aJsonValue) {
    const bool read = fields::ReadPairs(kFields, *this, aJsonValue);
    // Exists depends on Discount, not ID: {"id":7,"discount":0} gives false, while {"discount":10}
    // with no id gives true once its pairs read.
    Exists = read && Discount != 0;
    return Exists;
}

JsonValue TDataDiscount::ToJSON() const {
    return fields::ToJSON(kFields, *this);
}
