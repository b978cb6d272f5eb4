/*
 * Tests the category and product list requests together with their caches, under a fixed clock so
 * cache ages are exact. SetUp empties both caches and marks them fresh. TearDown removes the
 * fetchers and the products-refresh hook a test may install, so none of them leak into the next
 * test. The cases cover the one-minute cache, answers that store, empty or leave the cache,
 * filtering products by category from the whole catalogue, and cache downloads that go through the
 * requests.
 */
#include "ApiTestSupport.h"
#include "api/CatalogueDownload.h"
#include "api/ClientRequestCategoriesList.h"
#include "api/ClientRequestProductsList.h"
#include "records/CategoriesCache.h"
#include "records/ProductsCache.h"
#include "records/RecordHooks.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The entry with the non-numeric id "abc" is dropped, so three entries give two categories.
const QString kCategories =
    uR"({"status":true,"categories":[{"category_id":"1","name":"Pivo"},{"category_id":"abc"},)"
    uR"({"category_id":"2","name":"Jídlo"}]})"_s;
// Two of the three products are in category 3 and one is in category 4. The cache stores all
// three.
const QString kProducts =
    uR"({"status":true,"products":[{"product_id":"10","category_id":"3","name":"Guláš"},)"
    uR"({"product_id":"11","category_id":"4","name":"Pivo"},{"product_id":"12","category_id":"3","name":"Knedlík"}]})"_s;

class CatalogueRequests : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // A fixed clock lets Clock::Advance move cache ages by exact seconds.
        Clock::SetFixed(EncodeDate(2025, 3, 7) + EncodeTime(12, 0, 0));
        GetCategoriesCache().Clear();
        GetCategoriesCache().Expired = false;
        GetProductsCache().Clear();
        GetProductsCache().Expired = false;
    }
    void TearDown() override {
        GetCategoriesCache().SetFetcher({});
        GetProductsCache().SetFetcher({});
        RecordHooks::SetProductsRefresh({});
        ApiTest::TearDown();
    }
};

} // namespace

TEST_F(CatalogueRequests, CategoriesComeFromTheCacheForOneMinute) {
    Answer({kCategories, kCategories});
    const auto fetch = [] {
        TClientRequestCategoriesList request;
        EXPECT_TRUE(request.Execute());
        EXPECT_TRUE(request.Response.Status);
        return request.Response.Categories ? int(request.Response.Categories->size()) : -1;
    };
    EXPECT_EQ(fetch(), 2);
    EXPECT_EQ(GetCategoriesCache().Count(), 2);
    // At 30 seconds the list comes from the cache. At 70 seconds, past one minute, it is fetched
    // again. That makes two connections, one cache log line and two load log lines.
    Clock::Advance(30);
    EXPECT_EQ(fetch(), 2); // from the cache
    Clock::Advance(40);
    EXPECT_EQ(fetch(), 2);
    fPeer->Finish();
    EXPECT_EQ(fPeer->Requests().size(), 2u);
    EXPECT_EQ(LogCount(u"Seznam kategorií byl načten z cache"_s), 1);
    EXPECT_EQ(LogCount(u"Bylo načteno 2 kategorií"_s), 2);
    EXPECT_EQ(Keys(Request(0)), kStandardEnvelope);
}

TEST_F(CatalogueRequests, CategoryAnswersThatSaveOrKeepTheCache) {
    // Three answers in turn: a status with no list, a refusal, and text that is not JSON.
    Answer({uR"({"status":true})"_s, uR"({"status":false,"error_code":"1","error_message":"x"})"_s,
            u"<html>"_s});
    TClientRequestCategoriesList request;
    ASSERT_TRUE(request.Execute());
    // A missing list yields an empty list and saves it, which marks the cache as filled.
    EXPECT_EQ(request.Response.Categories->size(), 0u);
    EXPECT_FALSE(GetCategoriesCache().IsEmpty()); // an empty list was saved
    EXPECT_EQ(LogCount(u"Seznam kategorií v JSONu nebyl nalezen"_s), 1);

    GetCategoriesCache().SetExpired();
    const TDateTime saved = GetCategoriesCache().Timer;
    // The clock moves on so that, had the refusal stored a new time, Timer would differ from
    // saved.
    Clock::Advance(1);
    ASSERT_TRUE(request.Execute());
    EXPECT_FALSE(request.Response.Status);
    EXPECT_FALSE(request.Response.Categories);
    EXPECT_EQ(GetCategoriesCache().Timer, saved);

    // An unreadable answer is logged, yet the call was made.
    EXPECT_TRUE(request.Execute());
    // The refusal left the cache expired, so this call reaches the peer and receives the non-JSON
    // answer.
    EXPECT_FALSE(request.Response.Status);
    EXPECT_EQ(LogCount(u"Při zpracovávání odpovědi došlo k chybě: "_s), 1);
}

TEST_F(CatalogueRequests, ProductsOfOneCategoryFromTheWholeCatalogue) {
    Answer({kProducts});
    // The whole catalogue is fetched and cached, then filtered to category 3 with order kept: ids
    // 10 and 12, so the second is Knedlík.
    TClientRequestProductsList request(3);
    ASSERT_TRUE(request.Execute());
    ASSERT_TRUE(request.Response.Products);
    ASSERT_EQ(request.Response.Products->size(), 2u);
    EXPECT_EQ(request.Response.Products->at(1)->Name.str(), u"Knedlík"_s);
    EXPECT_EQ(GetProductsCache().Count(), 3);
    EXPECT_EQ(LogCount(u"Bylo načteno 2 produktů"_s), 1);

    TClientRequestProductsList other(4);
    // Only one answer was scripted, so this success shows category 4 was served from the cache.
    ASSERT_TRUE(other.Execute()); // from the cache, no second connection
    ASSERT_EQ(other.Response.Products->size(), 1u);
    EXPECT_EQ(other.Response.Products->at(0)->ID, 11);
}

TEST_F(CatalogueRequests, ProductAnswersWithAStringStatusOrNoList) {
    // The product list accepts the status as the text "true". Its empty list empties the cache. An
    // answer without a list is logged and leaves the cache expired. An answer without a status
    // gives Status false and no products.
    Answer({kProducts, uR"({"status":"true","products":[]})"_s, uR"({"status":true})"_s,
            uR"({"products":[]})"_s});
    TClientRequestProductsList request(3);
    ASSERT_TRUE(request.Execute());
    GetProductsCache().SetExpired();
    ASSERT_TRUE(request.Execute());
    EXPECT_TRUE(request.Response.Status);
    EXPECT_EQ(GetProductsCache().Count(), 0); // emptied

    GetProductsCache().SetExpired();
    ASSERT_TRUE(request.Execute());
    EXPECT_EQ(LogCount(u"Seznam produktů v JSONu nebyl nalezen"_s), 1);
    EXPECT_TRUE(GetProductsCache().Expired); // untouched

    // Since the cache is still expired, this fourth call also reaches the peer.
    ASSERT_TRUE(request.Execute());
    EXPECT_FALSE(request.Response.Status);
    EXPECT_FALSE(request.Response.Products);
    EXPECT_EQ(LogCount(u"Nebyl vrácen žádný status"_s), 1);
}

TEST_F(CatalogueRequests, TheCachesDownloadThroughTheRequests) {
    // Routes cache downloads through the request classes. The first Download fetches once and runs
    // the refresh hook once. The second finds the cache ready, so the peer sees a single request.
    InstallCatalogueFetchers();
    int refreshed = 0;
    RecordHooks::SetProductsRefresh([&] { ++refreshed; });
    Answer({kProducts});
    GetProductsCache().Download(false);
    EXPECT_EQ(GetProductsCache().Count(), 3);
    EXPECT_EQ(refreshed, 1);
    GetProductsCache().Download(true); // ready: nothing happens
    fPeer->Finish();
    EXPECT_EQ(fPeer->Requests().size(), 1u);
}
