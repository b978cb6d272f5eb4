/*
 * Tests TDataOrderItem::GetCategoryColor, which goes from the item's product, through the products
 * cache, to its category and that category's colour in the categories cache, and then stores the
 * result in _CategoryColor. SetUp installs fetchers that serve fixed lists and count product
 * fetches. The category fetcher reads fCategories at each fetch, so a test can add a category and
 * clear the cache to have it fetched again. Both caches are reached through free functions shared
 * by every test, so they are reset before and after each test.
 */
#include "OrdersTestSupport.h"
#include "TestSupport.h"
#include "orders/DataOrderItem.h"
#include "records/CategoriesCache.h"
#include "records/DataCategory.h"
#include "records/DataProduct.h"
#include "records/ProductsCache.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves product 17 of category 4 ("FF00AA") and product 18 of a category the server
// does not list; both caches fetch on first use.
class CategoryColor : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCaches();
        // Product 17 belongs to category 4, which is listed; product 18 belongs to category 5,
        // which is listed only after a test adds it.
        GetProductsCache().SetFetcher([this](TProductsCache& cache) {
            ++fProductFetches;
            TOwningList<TDataProduct> list;
            list.push_back(Product(17, 4));
            list.push_back(Product(18, 5));
            cache.Save(list);
            return true;
        });
        GetCategoriesCache().SetFetcher([this](TCategoriesCache& cache) {
            TOwningList<TDataCategory> list;
            // Read at each fetch rather than in SetUp, so entries added later show after the cache
            // is cleared.
            for (const auto& [id, color] : fCategories) {
                auto category = std::make_unique<TDataCategory>();
                category->ID = id;
                category->Exists = true;
                category->Color = color;
                list.push_back(std::move(category));
            }
            cache.Save(list);
            return true;
        });
    }
    void TearDown() override { ResetCaches(); }

    static std::unique_ptr<TDataProduct> Product(int aID, int aCategory) {
        auto product = std::make_unique<TDataProduct>();
        product->ID = aID;
        product->Exists = true;
        product->IDCategory = aCategory;
        return product;
    }
    // Empties both caches and removes their fetchers, so no list or lambda capturing a finished
    // fixture survives into the next test.
    static void ResetCaches() {
        GetProductsCache().Clear();
        GetCategoriesCache().Clear();
        GetProductsCache().SetFetcher({});
        GetCategoriesCache().SetFetcher({});
    }

    std::vector<std::pair<int, QString>> fCategories = {{4, u"FF00AA"_s}};
    int fProductFetches = 0;
    ScopedWorkDir fDir;
};

} // namespace

// -17 is the half portion of product 17: the lookup uses product 17, finds category 4 and keeps
// its colour on the item after one product fetch.
TEST_F(CategoryColor, ComesFromTheProductsCategoryAndIsKept) {
    TDataOrderItem half;
    half.IDProduct = -17;
    EXPECT_EQ(half.GetCategoryColor(), u"FF00AA"_s);
    EXPECT_EQ(half._CategoryColor.str(), u"FF00AA"_s);
    EXPECT_EQ(fProductFetches, 1);

    // A colour already known is not looked up again.
    TDataOrderItem known;
    known.IDProduct = 99;
    // A colour already stored is returned, even for product 99, which the products cache does not
    // know.
    known._CategoryColor = u"123456"_s;
    EXPECT_EQ(known.GetCategoryColor(), u"123456"_s);
}

TEST_F(CategoryColor, ALineThatIsNoProductHasItsOwnColour) {
    TDataOrderItem line;
    line._CategoryColor = u"FF0000"_s;
    // With IDProduct left at 0 the item is no product: a fixed colour is returned in place of the
    // stored one, and nothing is fetched.
    EXPECT_EQ(line.GetCategoryColor(), u"E88A06"_s);
    EXPECT_EQ(fProductFetches, 0);
}

TEST_F(CategoryColor, AFailedLookupIsTriedAgain) {
    TDataOrderItem unknownProduct;
    unknownProduct.IDProduct = 99;
    // An unknown product gives an empty colour.
    EXPECT_EQ(unknownProduct.GetCategoryColor(), QString());

    TDataOrderItem item;
    item.IDProduct = 18;
    EXPECT_EQ(item.GetCategoryColor(), QString());
    // Category 5 is unlisted at first, so the colour is empty; once it is added and the categories
    // cache cleared, the next call finds it, which shows the empty result was not kept.
    fCategories.emplace_back(5, u"00FF00"_s);
    GetCategoriesCache().Clear();
    EXPECT_EQ(item.GetCategoryColor(), u"00FF00"_s);
}
