#include "records/DataCategory.h"

#include "data/JsonRead.h"
#include "records/CategoriesCache.h"
#include "records/ReadErrorReport.h"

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
        [this](const QString& key, const JsonValue& value) {
            if (key == u"category_id")
                ID = json::Int(value);
            else if (key == u"name")
                Name = value.text();
            else if (key == u"color")
                Color = value.text();
            else if (key == u"position")
                Position = json::Int(value);
            else if (key == u"description")
                Description = value.text();
            else if (key == u"date_create")
                DateCreate = json::DateTime(value);
            else if (key == u"date_update")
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
