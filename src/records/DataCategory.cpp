/*
 * Maps category records to their JSON keys through one field table, which drives clearing, copying
 * and reading alike. Lookups by id go through the shared category cache, which is downloaded first
 * when it holds nothing.
 */
#include "records/DataCategory.h"

#include "data/FieldTable.h"
#include "records/CategoriesCache.h"
#include "records/ReadErrorReport.h"

namespace {

using F = fields::Of<TDataCategory>;

constexpr fields::TField<TDataCategory> kFields[] = {
    F::Field<&TDataCategory::ID, fields::Int>(u"category_id"),
    F::Field<&TDataCategory::Name, fields::Text>(u"name"),
    F::Field<&TDataCategory::Color, fields::Text>(u"color"),
    F::Field<&TDataCategory::Position, fields::Int>(u"position"),
    F::Field<&TDataCategory::Description, fields::Text>(u"description"),
    F::Field<&TDataCategory::DateCreate, fields::DateTime>(u"date_create"),
    F::Field<&TDataCategory::DateUpdate, fields::DateTime>(u"date_update"),
};

} // namespace

TDataCategory::TDataCategory() {
    ClearData();
    TableName = QStringLiteral("categories");
}

void TDataCategory::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
}

void TDataCategory::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* category = dynamic_cast<const TDataCategory*>(aData))
        fields::Copy(kFields, *this, *category);
}

std::unique_ptr<TData> TDataCategory::Clone() const {
    return CloneAs(*this);
}

bool TDataCategory::Assign(const JsonValue& aJsonValue) {
    const bool read =
        fields::ReadPairs(kFields, *this, aJsonValue, [&aJsonValue](const std::exception& error) {
            ReportReadError(error,
                            QStringLiteral("Při načtení dat kategorie z JSONu došlo k chybě: "),
                            aJsonValue);
        });
    // A category whose id reads as 0 counts as missing even when every member was read.
    Exists = read && ID != 0;
    return Exists;
}

// The dates are left out, so a change only in date_update does not make the cache report new
// content.
QString TDataCategory::ValuesToString() const {
    return QString::number(ID) + u'+' + Name.str() + u'+' + Color.str() + u'+' +
           QString::number(Position) + u'+' + Description;
}

void TDataCategory::GetDataFromCache(int aID) {
    TCategoriesCache& cache = GetCategoriesCache();
    // Only an empty cache is downloaded, and never as a hard download. If that download fails the
    // cache stays empty and the search below finds nothing.
    if (cache.IsEmpty())
        cache.Download(false);
    // Cleared before the search so that a missed id leaves a blank record rather than the previous
    // category's values.
    ClearData();
    for (const auto& item : cache.Items()) {
        if (item->ID == aID) {
            Assign(item.get());
            return;
        }
    }
}
