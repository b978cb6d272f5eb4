/*
 * Reads stock items for stock-taking from JSON and converts the weight of an opened pack into the
 * quantity it still holds. The field table drives clearing, copying and reading, and the pack
 * volume and the empty and full weights read here feed GetEffectiveValue.
 */
#include "records/DataStockProduct.h"

#include "data/FieldTable.h"
#include "records/ReadErrorReport.h"

#include <cstdint>

namespace {

using F = fields::Of<TDataStockProduct>;

// A flag sent as a number: only 1 sets it; a text that is no number throws.
struct IntFlag {
    // The whole number is compared, so 2 or -1 clears the flag just as 0 does.
    static void Read(bool& aField, const JsonValue& aValue) { aField = json::Int(aValue) == 1; }
};

constexpr fields::TField<TDataStockProduct> kFields[] = {
    F::Field<&TDataStockProduct::ID, fields::Int>(u"id"),
    F::Field<&TDataStockProduct::Name, fields::Text>(u"name"),
    F::Field<&TDataStockProduct::Units, fields::Text>(u"unit"),
    F::Field<&TDataStockProduct::Category, fields::Text>(u"category"),
    F::Field<&TDataStockProduct::CategoryID, fields::IntIfValid>(u"category_id"),
    F::Field<&TDataStockProduct::TakingRecalcEnabled, IntFlag>(u"taking_recalc"),
    F::Field<&TDataStockProduct::TakingPackVolume, fields::Int>(u"taking_pack_volume"),
    F::Field<&TDataStockProduct::TakingEmptyPackWeight, fields::Int>(u"taking_empty_pack"),
    F::Field<&TDataStockProduct::TakingFullPackWeight, fields::Int>(u"taking_full_pack"),
    F::Field<&TDataStockProduct::RealQuantity, fields::Float>(u"real_quantity"),
    F::Field<&TDataStockProduct::Tolerancy, fields::Int>(u"tolerancy"),
};

} // namespace

TDataStockProduct::TDataStockProduct() {
    ClearData();
}

void TDataStockProduct::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
}

void TDataStockProduct::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* product = dynamic_cast<const TDataStockProduct*>(aData))
        fields::Copy(kFields, *this, *product);
}

std::unique_ptr<TData> TDataStockProduct::Clone() const {
    return CloneAs(*this);
}

bool TDataStockProduct::Assign(const JsonValue& aJsonValue) {
    const bool read =
        fields::ReadPairs(kFields, *this, aJsonValue, [&aJsonValue](const std::exception& error) {
            // Reported with an empty headline, so the log carries only the error and the JSON
            // text.
            ReportReadError(error, QString(), aJsonValue);
        });
    Exists = read;
    return read;
}

Extended TDataStockProduct::GetEffectiveValue(Extended aWeight) const {
    // Widened to 64 bits so that subtracting two int weights cannot overflow.
    const int64_t range = int64_t{TakingFullPackWeight} - TakingEmptyPackWeight;
    if (!TakingRecalcEnabled || range == 0)
        return aWeight;
    // The weight in kilograms becomes grams, rounded half to even, less the empty pack.
    const auto grams = static_cast<int64_t>(RoundToEven(aWeight * 1000)) - TakingEmptyPackWeight;
    // For example, an empty pack of 400 g, a full pack of 1150 g, a volume of 700 and 0.775 kg on
    // the scale: (775 − 400) / 750 × 700 = 350 thousandths, so the result is 0.35. A weight under
    // the empty pack gives a negative quantity.
    const Extended units = RoundToEven(static_cast<Extended>(grams) / range * TakingPackVolume);
    return units / 1000;
}
