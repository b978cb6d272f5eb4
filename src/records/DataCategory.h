#pragma once

#include "core/DateTime.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// A product category of the touch panels.
class TDataCategory : public TData {
public:
    TDataCategory();

    void ClearData() override;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    bool Assign(const JsonValue& aJsonValue);

    // The fingerprint the category cache compares: id, name, colour, position and
    // description joined with "+".
    QString ValuesToString() const;
    // The cached category of that id (downloads first when the cache is empty);
    // without one the record stays cleared.
    void GetDataFromCache(int aID);

    ShortString<255> Name;
    ShortString<10> Color;
    int Position = 0;
    QString Description;
    TDateTime DateCreate = 0;
    TDateTime DateUpdate = 0;
};
