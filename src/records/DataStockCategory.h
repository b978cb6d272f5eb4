#pragma once

#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// A group of stock items in the stock-taking list.
class TDataStockCategory : public TData {
public:
    TDataStockCategory();

    void ClearData() override;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    // Accepts an element without an id too: the result is true unless reading fails.
    bool Assign(const JsonValue& aJsonValue);

    ShortString<255> Name;
};
