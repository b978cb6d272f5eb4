/*
 * Prepares a fixed sales setting for bill tests. The constructor fixes the clock, makes user 7 a
 * manager, sets the VAT rates to 21 and 12, and saves three products and two coloured categories
 * into the caches. The destructor clears the caches and the user and resets the clock. AddSentLine
 * builds order lines from the cached products, so it needs a live catalogue.
 */
#include "BillCatalogue.h"

#include "core/Clock.h"
#include "core/DateTime.h"
#include "records/CategoriesCache.h"
#include "records/DataCategory.h"
#include "records/DataProduct.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "records/RecordHooks.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The same half price is stored as both the normal and the reduced half price.
std::unique_ptr<TDataProduct> Product(int aID, const QString& aName, int aCategory, Extended aPrice,
                                      Extended aHalfPrice, const QString& aVatNormal,
                                      const QString& aVatTakeAway, Extended aReducedPrice) {
    auto product = std::make_unique<TDataProduct>();
    product->ID = aID;
    product->Exists = true;
    product->Name = aName;
    product->IDCategory = aCategory;
    product->PriceNormal = aPrice;
    product->HalfPriceNormal = aHalfPrice;
    product->PriceReduced = aReducedPrice;
    product->HalfPriceReduced = aHalfPrice;
    product->VatNormal = aVatNormal;
    product->VatTakeAway = aVatTakeAway;
    return product;
}

} // namespace

TBillCatalogue::TBillCatalogue() {
    // A fixed time keeps any date-dependent bill output the same on every run.
    Clock::SetFixed(EncodeDate(2026, 12, 14) + EncodeTime(12, 0, 0));
    RecordHooks::SetLogedUserRefresh({});
    GetUser().ClearData();
    GetUser().ID = 7;
    GetUser().IsManager = true;
    GetRestaurant().VatFull = 21;
    GetRestaurant().VatReduced = 12;
    TOwningList<TDataProduct> products;
    products.push_back(Product(1, u"Pivo"_s, 1, 45, 25, u"FULL"_s, u"REDUCED"_s, 40));
    products.push_back(Product(2, u"Guláš"_s, 2, 150, 90, u"REDUCED"_s, u"REDUCED"_s, 150));
    products.push_back(Product(3, u"Kofola"_s, 1, 30, 0, u"FULL"_s, u"FULL"_s, 30));
    GetProductsCache().Save(products);
    TOwningList<TDataCategory> categories;
    for (const auto& [id, color] : {std::pair{1, u"FF0000"_s}, std::pair{2, u"00FF00"_s}}) {
        auto category = std::make_unique<TDataCategory>();
        category->ID = id;
        category->Exists = true;
        category->Color = color;
        categories.push_back(std::move(category));
    }
    GetCategoriesCache().Save(categories);
}

TBillCatalogue::~TBillCatalogue() {
    GetProductsCache().Clear();
    GetCategoriesCache().Clear();
    GetUser().ClearData();
    Clock::Reset();
}

// Copies the name and normal price from the cached product, but always sets VAT 21 "FULL". Guláš,
// cached with REDUCED VAT, still gets 21. Setting ClosedCount equal to Count marks the whole
// quantity as already sent.
void AddSentLine(TDeskSnapshot& aSnapshot, int aID, int aProductID, Extended aCount) {
    TDataProduct product;
    product.GetDataFromCache(aProductID);
    auto line = std::make_unique<TDataOrderItem>();
    line->ID = aID;
    line->Exists = true;
    line->IDProduct = aProductID;
    line->Name = product.Name;
    line->Price = product.PriceNormal;
    line->Vat = 21;
    line->VatType = u"FULL"_s;
    line->Count = aCount;
    line->ClosedCount = aCount;
    aSnapshot.Items.push_back(std::move(line));
}
