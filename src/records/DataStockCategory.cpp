/*
 * Reads stock-taking groups from the JSON members "id" and "name" through a field table that also
 * drives clearing and copying.
 */
#include "records/DataStockCategory.h"

#include "data/FieldTable.h"
#include "records/ReadErrorReport.h"

namespace {

using F = fields::Of<TDataStockCategory>;

constexpr fields::TField<TDataStockCategory> kFields[] = {
    F::Field<&TDataStockCategory::ID, fields::Int>(u"id"),
    F::Field<&TDataStockCategory::Name, fields::Text>(u"name"),
};

} // namespace

TDataStockCategory::TDataStockCategory() {
    ClearData();
}

void TDataStockCategory::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
}

void TDataStockCategory::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* category = dynamic_cast<const TDataStockCategory*>(aData))
        fields::Copy(kFields, *this, *category);
}

std::unique_ptr<TData> TDataStockCategory::Clone() const {
    return CloneAs(*this);
}

bool TDataStockCategory::Assign(const JsonValue& aJsonValue) {
    const bool read =
        fields::ReadPairs(kFields, *this, aJsonValue, [&aJsonValue](const std::exception& error) {
            // The headline is the same one product categories use, so the log does not tell a
            // stock group from a product category.
            ReportReadError(error,
                            QStringLiteral("Při načtení dat kategorie z JSONu došlo k chybě: "),
                            aJsonValue);
        });
    // Exists follows only the read result, so a group whose id is 0 still counts as present,
    // unlike products and categories.
    Exists = read;
    return read;
}
