/*
 * Tests category records and the shared categories cache. The fixture installs a fetcher that
 * counts calls, can be made to throw, and saves the current server list into the cache. A refresh
 * hook counts how often a download changes the cache. Serve swaps the server list between
 * downloads, and Clock::Advance moves time on so the cache is due again. The tests cover JSON
 * assignment, error logging, when downloads fetch and refresh, and lookups by ID.
 */
#include "RecordsTestSupport.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "records/DataCategory.h"

using namespace Qt::Literals::StringLiterals;

namespace {

std::unique_ptr<TDataCategory> Category(int aID, const QString& aName) {
    auto category = std::make_unique<TDataCategory>();
    category->ID = aID;
    category->Exists = true;
    category->Name = aName;
    return category;
}

class CategoryTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // Refresh fires only when a download changes the cache's fingerprint, so fRefreshes counts
        // changes, not fetches.
        RecordHooks::SetCategoriesRefresh([this] { ++fRefreshes; });
        GetCategoriesCache().SetFetcher([this](TCategoriesCache& cache) {
            ++fFetches;
            if (fFail)
                throw TavernicaError(u"spojení selhalo"_s);
            cache.Save(fServerList);
            // Returning true marks the fetch as successful; the last download test shows that a
            // false return blocks the refresh.
            return true;
        });
    }

    void Serve(std::initializer_list<std::pair<int, QString>> aCategories) {
        fServerList.clear();
        for (const auto& [id, name] : aCategories)
            fServerList.push_back(Category(id, name));
    }

    TOwningList<TDataCategory> fServerList;
    bool fFail = false;
    int fFetches = 0;
    int fRefreshes = 0;
};

} // namespace

TEST_F(CategoryTest, ReadsCategoryKeys) {
    TDataCategory category;
    ASSERT_TRUE(category.Assign(
        Json(uR"({"category_id":"4","name":"Nápoje","color":"#FF00AA-and-more","position":2,)"
             uR"("description":"Studené i teplé","date_create":"2026-01-02 03:04:05",)"
             uR"("date_update":"2026-02-03 04:05:06"})"_s)));
    EXPECT_EQ(category.TableName, u"categories"_s);
    EXPECT_EQ(category.ID, 4);
    // Color keeps only its first 10 characters, so #FF00AA-and-more becomes #FF00AA-an.
    EXPECT_EQ(category.Color.str(), u"#FF00AA-an"_s);
    EXPECT_EQ(category.Position, 2);
    EXPECT_EQ(category.DateCreate, ISOStrToDateTime(u"2026-01-02 03:04:05"));
    // The fingerprint joins ID, name, colour, position and description with '+'; the dates are
    // left out.
    EXPECT_EQ(category.ValuesToString(), u"4+Nápoje+#FF00AA-an+2+Studené i teplé"_s);

    auto copy = CloneAs(category);
    EXPECT_EQ(copy->ValuesToString(), category.ValuesToString());
    // The clone carries the dates too, although ValuesToString does not show them.
    EXPECT_EQ(copy->DateUpdate, category.DateUpdate);

    TDataCategory fresh;
    EXPECT_FALSE(fresh.Assign(Json(uR"({"name":"Bez id"})"_s)));
    EXPECT_EQ(fresh.Name.str(), u"Bez id"_s); // no error: only Exists is false

    // Not cleared first: missing keys keep their values.
    ASSERT_TRUE(category.Assign(Json(uR"({"name":"Jídla"})"_s)));
    EXPECT_EQ(category.ValuesToString(), u"4+Jídla+#FF00AA-an+2+Studené i teplé"_s);
}

TEST_F(CategoryTest, BadValuesClearAndLog) {
    // Both inputs hold an invalid integer: abc as the ID, and 1,5 as the position. Assign fails,
    // clears what it had read, and logs the JSON it was given.
    for (const QString& text :
         {uR"({"category_id":"abc","name":"X"})"_s, uR"({"category_id":1,"position":"1,5"})"_s}) {
        TDataCategory category;
        EXPECT_FALSE(category.Assign(Json(text)));
        EXPECT_TRUE(category.Name.isEmpty());
        EXPECT_TRUE(LogHasLine(u"Obsah JSONu: "_s + Json(text).toJson()));
    }
    EXPECT_TRUE(LogHasLine(u"Při načtení dat kategorie z JSONu došlo k chybě: "
                           u"'abc' is not a valid integer value"_s));
}

TEST_F(CategoryTest, DownloadRefreshesOnlyWhenTheFingerprintChanges) {
    TCategoriesCache& cache = GetCategoriesCache();
    Serve({{1, u"Pivo"_s}, {2, u"Víno"_s}});
    cache.Download(false);
    EXPECT_EQ(fFetches, 1);
    EXPECT_EQ(fRefreshes, 1);
    // Each record adds '+' and its values. For example, +1+Pivo++0+ is ID 1, name Pivo, no colour,
    // position 0 and no description.
    EXPECT_EQ(cache.CheckSum(), u"+1+Pivo++0++2+Víno++0+"_s);

    cache.Download(true); // ready: nothing, even when hard
    EXPECT_EQ(fFetches, 1);

    // After 61 seconds the cache is due again, so even a soft download fetches.
    Clock::Advance(61);
    cache.Download(false); // same content, same order
    EXPECT_EQ(fFetches, 2);
    EXPECT_EQ(fRefreshes, 1);

    // The same records in another order change the fingerprint, so the cache refreshes.
    Serve({{2, u"Víno"_s}, {1, u"Pivo"_s}});
    Clock::Advance(61);
    cache.Download(false);
    EXPECT_EQ(fRefreshes, 2);
}

TEST_F(CategoryTest, HardDownloadExpiresAndFailuresKeepTheCache) {
    TCategoriesCache& cache = GetCategoriesCache();
    Serve({{1, u"Pivo"_s}});
    cache.Download(false);
    Clock::Advance(61);

    fFail = true;
    // The fetch throws, so the cache is marked expired but keeps its records and fingerprint, and
    // no refresh fires.
    cache.Download(true);
    EXPECT_EQ(fFetches, 2);
    EXPECT_TRUE(cache.Expired);
    EXPECT_EQ(cache.CheckSum(), u"+1+Pivo++0+"_s);
    EXPECT_EQ(fRefreshes, 1);

    // A fetch that reports failure does not refresh even when it changed the cache.
    GetCategoriesCache().SetFetcher([](TCategoriesCache& c) {
        c.Save(std::vector<TDataCategory*>{});
        return false;
    });
    cache.Download(false);
    EXPECT_EQ(fRefreshes, 1);
}

TEST_F(CategoryTest, LookupDownloadsOnlyWhenTheCacheIsEmpty) {
    // Two records share ID 2, and the lookup returns the first.
    Serve({{1, u"Pivo"_s}, {2, u"Víno"_s}, {2, u"Druhá dvojka"_s}});
    TDataCategory category;
    category.GetDataFromCache(2);
    EXPECT_EQ(fFetches, 1);
    EXPECT_TRUE(category.Exists);
    EXPECT_EQ(category.Name.str(), u"Víno"_s);

    Clock::Advance(600); // stale but not empty: still served from the cache
    // ID 7 is not cached: the record is cleared and Exists goes false, with no new fetch.
    category.GetDataFromCache(7);
    EXPECT_EQ(fFetches, 1);
    EXPECT_FALSE(category.Exists);
    EXPECT_TRUE(category.Name.isEmpty());
}

TEST_F(CategoryTest, WithoutFetcherDownloadDoesNothing) {
    // With an empty fetcher, Download does nothing, so lookups find nothing.
    GetCategoriesCache().SetFetcher({});
    TDataCategory category;
    category.GetDataFromCache(1);
    EXPECT_TRUE(GetCategoriesCache().IsEmpty());
    EXPECT_FALSE(category.Exists);
}
