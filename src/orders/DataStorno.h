#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// One cancelled item as the server recorded it, listed by the day closing.
class TDataStorno : public TData {
public:
    TDataStorno();

    void ClearData() override;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    bool Assign(const JsonValue& aJsonValue);

    int IDUser = 0;
    int IDProduct = 0;
    int IDClosure = 0; // 0 until a day closing contains the record
    ShortString<255> Name;
    Extended Count = 0;
    Extended Price = 0;
    bool ToWareHouse = false; // the units went back into stock
    TDateTime Closed = 0;
    TDateTime CreatedAt = 0;
};
