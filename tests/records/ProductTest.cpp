/*
 * Tests product records read from JSON, their price and VAT for each kind of sale, and the shared
 * products cache. Products accept long and short key names and nested vat, half and on_table_close
 * objects, and a later key overrides an earlier one. The fixture clears the restaurant settings so
 * VAT rates start from ClearData's values, then restores them after each test. The cache tests
 * install their own fetcher and refresh hook and use Clock::Advance to make the cache due.
 */
#include "RecordsTestSupport.h"
#include "records/DataProduct.h"
#include "records/DataRestaurant.h"
#include "records/ProductsCache.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

class ProductTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The restaurant is shared state, so it is saved here and its base part is copied back in
        // TearDown.
        fSavedRestaurant = GetRestaurant();
        GetRestaurant().ClearData(); // 21, 15, 10, 12, 0
    }
    void TearDown() override {
        static_cast<TBaseDataRestaurant&>(GetRestaurant()) = fSavedRestaurant;
        RecordsTest::TearDown();
    }

    // Read ignores whether Assign succeeded; the tests check Exists or the fields instead.
    static std::unique_ptr<TDataProduct> Read(const QString& aText) {
        auto product = std::make_unique<TDataProduct>();
        product->Assign(Json(aText));
        return product;
    }

    TBaseDataRestaurant fSavedRestaurant;
};

// Long and short spellings of one product. The two also swap strings and numbers for several
// values, which must not change the result.
const QString kPivoLong =
    uR"({"product_id":7,"category_id":"2","name":"Pivo","position":1,"price_normal":"45",)"
    uR"("price_reduced":40,"category_color":"FF0000","vat":{"normal":"FULL","takeaway":"REDUCED"},)"
    uR"("ean":"","plu":"","half":{"enabled":false},"on_table_close":{"auto_print":false}})"_s;
const QString kPivoShort =
    uR"({"pi":"7","ci":2,"n":"Pivo","position":"1","pn":45,"pd":"40","cc":"FF0000",)"
    uR"("vn":"FULL","vt":"REDUCED","tc_ap":false})"_s;

} // namespace

TEST_F(ProductTest, LongAndShortKeysGiveTheSameFingerprint) {
    for (const QString& text : {kPivoLong, kPivoShort}) {
        TDataProduct product;
        ASSERT_TRUE(product.Assign(Json(text)));
        EXPECT_EQ(product.TableName, u"products"_s);
        // Everything the two texts share lands in the same place, including the empty EAN and PLU
        // and the false auto-print flag, which is written as 0.
        EXPECT_EQ(product.ValuesToString(), u"7+2+Pivo+1+++45+40+0+0+FULL+REDUCED+0+FF0000"_s);
        EXPECT_EQ(CloneAs(product)->ValuesToString(), product.ValuesToString());
    }
    // Both names of one field: the later wins.
    EXPECT_EQ(Read(uR"({"pi":1,"n":"A","name":"B"})"_s)->Name.str(), u"B"_s);
    EXPECT_EQ(Read(uR"({"pi":1,"name":"B","n":"A"})"_s)->Name.str(), u"A"_s);
}

// A new product is not cleared again (a catalogue builds thousands): its members must start
// where ClearData leaves them.
TEST_F(ProductTest, ANewProductIsAsCleared) {
    const TDataProduct fresh;
    TDataProduct cleared;
    ASSERT_TRUE(cleared.Assign(
        Json(uR"({"pi":7,"ci":2,"n":"Pivo","position":1,"pn":45,"pd":40,"cc":"FF0000","vn":"FULL",)"
             uR"("vt":"REDUCED","ean":"1","plu":"2","hpn":"22,5","hpd":"20","tc_ap":true})"_s)));
    cleared.ClearData();
    EXPECT_EQ(cleared.ValuesToString(), fresh.ValuesToString());
    EXPECT_EQ(cleared.Exists, fresh.Exists);
}

TEST_F(ProductTest, PricesAreTakenOnlyAsWholeNumbers) {
    // The normal price takes only whole numbers, with leading zeros or a sign. A fraction in
    // either notation, or null, gives 0, and the product still exists.
    const std::pair<QString, Extended> cases[] = {
        {uR"("45")"_s, 45},  {uR"(45.5)"_s, 0},  {uR"("045")"_s, 45},
        {uR"("45,5")"_s, 0}, {uR"("-3")"_s, -3}, {uR"(null)"_s, 0},
    };
    for (const auto& [value, price] : cases) {
        const auto product = Read(uR"({"pi":1,"pn":)"_s + value + u'}');
        EXPECT_TRUE(product->Exists) << value.toStdString();
        EXPECT_EQ(product->PriceNormal, price) << value.toStdString();
    }
}

TEST_F(ProductTest, NestedVatHalfAndTableClose) {
    // Later keys win across the nested object too: vn is overridden by v.n, which comes after
    // v.normal. The takeaway VAT is cut to 20 characters. Half prices accept a decimal comma, and
    // an unreadable price_reduced gives 0.
    auto product = Read(
        uR"({"pi":1,"vn":"REDUCED3","v":{"n":"REDUCED","normal":"NONE","t":"REDUCED2-long-text-cut"},)"
        uR"("half":{"enabled":true,"price_normal":"22,5","price_reduced":"abc"},)"
        uR"("on_table_close":{"auto_print":true}})"_s);
    ASSERT_TRUE(product->Exists);
    EXPECT_EQ(product->VatNormal.str(), u"REDUCED"_s); // "n" after "normal"
    EXPECT_EQ(product->VatTakeAway.str(), u"REDUCED2-long-text-c"_s);
    EXPECT_EQ(product->HalfPriceNormal, 22.5L);
    EXPECT_EQ(product->HalfPriceReduced, 0);
    EXPECT_TRUE(product->OnTableClose);

    // With half enabled, the nested half object supplies both half prices, so the flat hpn and hpd
    // are dropped even when it gives none.
    product = Read(uR"({"pi":1,"hpn":"20","hpd":"18,5","half":{"enabled":true}})"_s);
    EXPECT_EQ(product->HalfPriceNormal, 0);
    EXPECT_EQ(product->HalfPriceReduced, 0);
    // With half disabled, the flat hpn stands.
    product = Read(uR"({"pi":1,"hpn":"20","half":{"enabled":false,"price_normal":"30"}})"_s);
    EXPECT_EQ(product->HalfPriceNormal, 20);
    // An unreadable flat half price gives 0 without failing, while hpd takes the decimal comma.
    product = Read(uR"({"pi":1,"hpn":"x","hpd":"18,5","tc_ap":true})"_s);
    EXPECT_EQ(product->HalfPriceNormal, 0);
    EXPECT_EQ(product->HalfPriceReduced, 18.5L);
    EXPECT_TRUE(product->OnTableClose);
    // An on_table_close object with no auto_print means false.
    EXPECT_FALSE(Read(uR"({"pi":1,"on_table_close":{}})"_s)->OnTableClose);
}

TEST_F(ProductTest, BadElementsFailWithoutLogging) {
    // Each element breaks one rule: a non-numeric ID or position, vat or half not given as an
    // object, an unreadable half price while half is enabled, a point where the regional reader
    // wants a comma, or no ID at all.
    const QString failing[] = {
        uR"({"pi":"abc"})"_s,
        uR"({"pi":1,"position":"x"})"_s,
        uR"({"pi":1,"v":"FULL"})"_s,
        uR"({"pi":1,"half":[]})"_s,
        uR"({"pi":1,"half":{"enabled":true,"price_normal":"abc"}})"_s,
        uR"({"pi":1,"hpn":"1.5"})"_s, // passes the test, not the regional reader
        uR"({"name":"Bez id"})"_s,
    };
    for (const QString& text : failing) {
        TDataProduct product;
        EXPECT_FALSE(product.Assign(Json(text))) << text.toStdString();
        EXPECT_FALSE(product.Exists);
    }
    // Unlike categories, failed products write nothing to the log.
    EXPECT_TRUE(ReadLogLines().isEmpty());
}

TEST_F(ProductTest, PriceAndVatByKindOfSale) {
    GetRestaurant().VatReduced2 = 10;
    struct Case {
        QString normal, takeAway;
        bool isTakeAway, isHalf;
        Extended price, vat;
        QString vatType;
    };
    // In these cases, a takeaway sale uses the reduced price only when the takeaway VAT type is
    // REDUCED, and half prices follow the same choice (50, or 45 for takeaway). The rate is looked
    // up by type name from the restaurant. An unknown type, such as lower-case full or an empty
    // one, gives rate 0, while the type string comes back as stored.
    const Case cases[] = {
        {u"FULL"_s, u"REDUCED"_s, false, false, 100, 21, u"FULL"_s},
        {u"FULL"_s, u"REDUCED"_s, true, false, 90, 15, u"REDUCED"_s},
        {u"FULL"_s, u"REDUCED"_s, true, true, 45, 15, u"REDUCED"_s},
        {u"FULL"_s, u"REDUCED"_s, false, true, 50, 21, u"FULL"_s},
        {u"FULL"_s, u"REDUCED2"_s, true, false, 100, 10, u"REDUCED2"_s},
        {u"REDUCED3"_s, u"NONE"_s, false, false, 100, 12, u"REDUCED3"_s},
        {u"REDUCED3"_s, u"NONE"_s, true, false, 100, 0, u"NONE"_s},
        {u"full"_s, u""_s, false, false, 100, 0, u"full"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normal.toStdString() + " " + c.takeAway.toStdString());
        TDataProduct product;
        product.ID = 3;
        product.PriceNormal = 100;
        product.PriceReduced = 90;
        product.HalfPriceNormal = 50;
        product.HalfPriceReduced = 45;
        product.VatNormal = c.normal;
        product.VatTakeAway = c.takeAway;
        EXPECT_EQ(product.GetPrice(c.isTakeAway, c.isHalf), c.price);
        EXPECT_EQ(product.GetVat(c.isTakeAway), c.vat);
        EXPECT_EQ(product.GetVatType(c.isTakeAway), c.vatType);
    }
}

TEST_F(ProductTest, ProductWithoutIdIsPricedOneAtTheFullRate) {
    // ID 0 marks a product outside the catalogue: it is priced at 1 and taxed at the full rate as
    // FULL, whatever the other fields say.
    TDataProduct product;
    product.PriceNormal = 100;
    product.VatNormal = u"REDUCED"_s;
    product.VatTakeAway = u"NONE"_s;
    GetRestaurant().VatFull = 20;
    for (bool takeAway : {false, true}) {
        for (bool half : {false, true})
            EXPECT_EQ(product.GetPrice(takeAway, half), 1);
        EXPECT_EQ(product.GetVat(takeAway), 20);
        EXPECT_EQ(product.GetVatType(takeAway), u"FULL"_s);
    }
}

TEST_F(ProductTest, CacheLookupsAndDownload) {
    int fetches = 0;
    int refreshes = 0;
    RecordHooks::SetProductsRefresh([&refreshes] { ++refreshes; });
    GetProductsCache().SetFetcher([&fetches](TProductsCache& cache) {
        ++fetches;
        TOwningList<TDataProduct> list;
        // The product without an ID fails Assign and is left out, so three products are saved.
        // Products 2 and 3 share an EAN.
        for (const QString& text :
             {uR"({"pi":1,"n":"Bez EAN","plu":"11"})"_s, uR"({"n":"Bez id","ean":"999"})"_s,
              uR"({"pi":2,"n":"Pivo","ean":"8594001","plu":"12"})"_s,
              uR"({"pi":3,"n":"Pivo 2","ean":"8594001"})"_s}) {
            auto product = std::make_unique<TDataProduct>();
            if (product->Assign(Json(text)))
                list.push_back(std::move(product));
        }
        cache.Save(list);
        return true;
    });

    TDataProduct product;
    // The cache is empty, so the lookup fetches once and the first download refreshes. EAN 8594001
    // matches products 2 and 3, and the first one wins.
    product.GetDataFromCacheEAN(u"8594001"_s);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(product.ID, 2);
    EXPECT_EQ(GetProductsCache().Count(), 3);
    // The fingerprint starts with product 1, in the order the fetcher saved the products.
    EXPECT_TRUE(GetProductsCache().CheckSum().startsWith(u"+1+0+Bez EAN+0+11++0+0+0+0++"_s));

    product.GetDataFromCacheEAN(QString()); // the first product without an EAN
    EXPECT_EQ(product.ID, 1);
    product.GetDataFromCachePLU(u"12"_s);
    EXPECT_EQ(product.Name.str(), u"Pivo"_s);
    product.GetDataFromCache(3);
    EXPECT_EQ(product.Name.str(), u"Pivo 2"_s);
    product.GetDataFromCacheEAN(u"999"_s); // left out of the list: no id
    EXPECT_FALSE(product.Exists);
    EXPECT_TRUE(product.Name.isEmpty());
    // A PLU must match whole: 1 finds neither 11 nor 12.
    product.GetDataFromCachePLU(u"1"_s);
    EXPECT_FALSE(product.Exists);
    EXPECT_EQ(fetches, 1);

    // The cache was just downloaded, so even a hard download does nothing.
    GetProductsCache().Download(true);
    EXPECT_EQ(fetches, 1);
    // After 60 seconds a hard download fetches, but the content is the same, so no refresh
    // follows.
    Clock::Advance(60);
    GetProductsCache().Download(true);
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ProductTest, AFailedCatalogueDownloadLeavesATrace) {
    // Download catches the fetcher's exception and logs one line instead of passing it on.
    GetProductsCache().SetFetcher(
        [](TProductsCache&) -> bool { throw std::runtime_error("spojení spadlo"); });
    EXPECT_NO_THROW(GetProductsCache().Download(true)); // the fixture removes the fetcher
    EXPECT_EQ(ReadLogLines().filter(u"Stažení katalogu se nepodařilo: "_s).size(), 1);
}
