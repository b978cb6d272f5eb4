#include "records/DataCategory.h"

#include "data/JsonRead.h"
#include "records/CategoriesCache.h"
#include "records/ReadErrorReport.h"

using namespace Qt::StringLiterals;

TDataCategory::TDataCategory() {
    ClearData();
    TableName = QStringLiteral("categories");
}

void TDataCategory::ClearData() {
    TData::ClearData();
    Name.clear();
    Color.clear();
    Position = 0;
    Description.clear();
    DateCreate = 0;
    DateUpdate = 0;
}

void TDataCategory::Assign(const TData* aData) {
    TData::Assign(aData);
    const auto* category = dynamic_cast<const TDataCategory*>(aData);
    if (!category)
        return;
    Name = category->Name;
    Color = category->Color;
    Position = category->Position;
    Description = category->Description;
    DateCreate = category->DateCreate;
    DateUpdate = category->DateUpdate;
}

std::unique_ptr<TData> TDataCategory::Clone() const {
    return CloneAs(*this);
}

bool TDataCategory::Assign(const JsonValue& aJsonValue) {
    const bool read = json::ReadPairs(
        *this, aJsonValue,
        [this](QStringView key, const JsonValue& value) {
            if (key == u"category_id"_s)
                ID = json::Int(value);
            else if (key == u"name"_s)
                Name = value.text();
            else if (key == u"color"_s)
                Color = value.text();
            else if (key == u"position"_s)
                Position = json::Int(value);
            else if (key == u"description"_s)
                Description = value.text();
            else if (key == u"date_create"_s)
                DateCreate = json::DateTime(value);
            else if (key == u"date_update"_s)
                DateUpdate = json::DateTime(value);
        },
        [&aJsonValue](const std::exception& error) {
            ReportReadError(error,
                            QStringLiteral("Při načtení dat kategorie z JSONu došlo k chybě: "),
                            aJsonValue);
        });
    Exists = read && ID != 0;
    return Exists;
}

QString TDataCategory::ValuesToString() const {
    return QString::number(ID) + u'+' + Name.str() + u'+' + Color.str() + u'+' +
           QString::number(Position) + u'+' + Description;
}

void TDataCategory::GetDataFromCache(int aID) {
    TCategoriesCache& cache = GetCategoriesCache();
    if (cache.IsEmpty())
        cache.Download(false);
    ClearData();
    for (const auto& item : cache.Items()) {
        if (item->ID == aID) {
            Assign(item.get());
            return;
        }
    }
}
