#pragma once

#include "core/NumberText.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// A stock item to count; items in opened packs can be weighed.
class TDataStockProduct : public TData {
public:
    TDataStockProduct();

    void ClearData() override;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    // Accepts an element without an id too: the result is true unless reading fails.
    bool Assign(const JsonValue& aJsonValue);

    // The quantity left in a pack that weighs aWeight kilograms on the scale. A pack
    // whose full and empty weights are equal cannot be converted: the weight is
    // taken as it is, as for an item without conversion.
    Extended GetEffectiveValue(Extended aWeight) const;

    ShortString<255> Name;
    ShortString<100> Units;
    ShortString<255> Category;
    int CategoryID = 0;
    bool TakingRecalcEnabled = false;
    int TakingPackVolume = 0;      // thousandths of the counted unit in a full pack
    int TakingEmptyPackWeight = 0; // grams
    int TakingFullPackWeight = 0;  // grams
    Extended RealQuantity = 0;
    int Tolerancy = 0;
};
