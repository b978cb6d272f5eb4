#include "records/DataStockCategory.h"

#include "data/JsonRead.h"
#include "records/ReadErrorReport.h"

using namespace Qt::StringLiterals;

TDataStockCategory::TDataStockCategory() {
    ClearData();
}

void TDataStockCategory::ClearData() {
    TData::ClearData();
    Name.clear();
}

void TDataStockCategory::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* category = dynamic_cast<const TDataStockCategory*>(aData))
        Name = category->Name;
}

std::unique_ptr<TData> TDataStockCategory::Clone() const {
    return CloneAs(*this);
}

bool TDataStockCategory::Assign(const JsonValue& aJsonValue) {
    const bool read = json::ReadPairs(
        *this, aJsonValue,
        [this](QStringView key, const JsonValue& value) {
            if (key == u"id"_s)
                ID = json::Int(value);
            else if (key == u"name"_s)
                Name = value.text();
        },
        [&aJsonValue](const std::exception& error) {
            ReportReadError(error,
                            QStringLiteral("Při načtení dat kategorie z JSONu došlo k chybě: "),
                            aJsonValue);
        });
    Exists = read;
    return read;
}
