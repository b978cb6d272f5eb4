#pragma once

#include "core/NumberText.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// A product of the catalogue with its prices and VAT types for eating in and
// taking away.
class TDataProduct : public TData {
public:
    TDataProduct();

    void ClearData() override;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    // One element of the server's product list, in long or short keys.
    bool Assign(const JsonValue& aJsonValue);

    // The cached product with that id, EAN or PLU (the cache is downloaded first when
    // empty); without one the record stays cleared.
    void GetDataFromCache(int aID);
    void GetDataFromCacheEAN(const QString& aEan);
    void GetDataFromCachePLU(const QString& aPlu);

    Extended GetPrice(bool aIsTakeAway, bool aIsHalf) const;
    Extended GetVat(bool aIsTakeAway) const; // percent, from the restaurant's rates
    QString GetVatType(bool aIsTakeAway) const;
    // The fingerprint the product cache compares.
    QString ValuesToString() const;

    int IDCategory = 0;
    ShortString<100> Name;
    int Position = 0;
    Extended PriceNormal = 0;
    Extended PriceReduced = 0;
    ShortString<32> Ean;
    ShortString<32> Plu;
    Extended HalfPriceNormal = 0;
    Extended HalfPriceReduced = 0;
    ShortString<10> VatNormal;
    ShortString<20> VatTakeAway;
    bool OnTableClose = false;
    ShortString<10> _CategoryColor;

private:
    template <class Match> void FindInCache(Match&& aMatch);
};
