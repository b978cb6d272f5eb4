/*
 * Checks TCache, which keeps copied or adopted TData items with the Clock time of the last save.
 * It counts as ready until a minute has passed or SetExpired is called, and only a new save lifts
 * the expiry. A fixed clock makes the ages exact.
 */
#include "data/Cache.h"

#include "core/Clock.h"

#include <gtest/gtest.h>

namespace {

class Item : public TData {
public:
    std::unique_ptr<TData> Clone() const override { return CloneAs(*this); }
};

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::SetFixed(EncodeDate(2026, 12, 14) + EncodeTime(12, 0, 0)); }
    void TearDown() override { Clock::Reset(); }
};

} // namespace

TEST_F(CacheTest, SavedEmptyListIsNotEmptyAndReadyForOneMinute) {
    TCache cache;
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_FALSE(cache.IsReady());
    // IsEmpty tells whether anything was saved, not how many items: an empty save still leaves the
    // cache non-empty.
    cache.Save(std::vector<Item*>{});
    EXPECT_FALSE(cache.IsEmpty());
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_TRUE(cache.IsReady());
    // Saved at 12:00:00, it is ready at 59 s of age and stale at 60.
    Clock::Advance(59);
    EXPECT_TRUE(cache.IsReady());
    Clock::Advance(1);
    EXPECT_FALSE(cache.IsReady());
}

TEST_F(CacheTest, SaveClonesPresentItemsInOrder) {
    TOwningList<Item> list;
    for (int id : {3, 1, 2}) {
        list.push_back(std::make_unique<Item>());
        list.back()->ID = id;
    }
    // The list is now 3, null, 1, 2; Save skips the null, so three copies remain and the 2 sits at
    // index 2.
    list.insert(list.begin() + 1, nullptr);
    TCache cache;
    cache.Save(list);
    ASSERT_EQ(cache.Count(), 3);
    EXPECT_EQ(cache.Items()[0]->ID, 3);
    EXPECT_EQ(cache.Items()[2]->ID, 2);
    EXPECT_NE(cache.Items()[0].get(), list[0].get());
}

TEST_F(CacheTest, SaveOwnedKeepsThePresentItemsThemselvesInOrder) {
    TOwningList<Item> list;
    for (int id : {3, 1}) {
        list.push_back(std::make_unique<Item>());
        list.back()->ID = id;
    }
    list.insert(list.begin() + 1, nullptr);
    const Item* first = list[0].get();
    TCache cache;
    cache.SetExpired();
    // SaveOwned adopts the items themselves and, like Save, lifts the expiry set just before.
    cache.SaveOwned(std::move(list));
    ASSERT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.Items()[0].get(), first);
    EXPECT_EQ(cache.Items()[1]->ID, 1);
    EXPECT_TRUE(cache.IsReady());
}

TEST_F(CacheTest, ClearKeepsExpiredOnlySaveResetsIt) {
    TCache cache;
    cache.Save(std::vector<Item*>{});
    cache.SetExpired();
    EXPECT_FALSE(cache.IsReady());
    // Clear empties the items but keeps Expired set.
    cache.Clear();
    EXPECT_TRUE(cache.Expired);
    EXPECT_TRUE(cache.IsEmpty());
    cache.Save(std::vector<Item*>{});
    EXPECT_FALSE(cache.Expired);
    EXPECT_TRUE(cache.IsReady());
}

TEST(TDataBase, AssignCopiesExistsAndIdAndCloneKeepsClass) {
    Item a;
    a.ID = 5;
    a.Exists = true;
    const auto copy = a.Clone();
    EXPECT_NE(dynamic_cast<Item*>(copy.get()), nullptr);
    EXPECT_EQ(copy->ID, 5);
    EXPECT_TRUE(copy->Exists);
    copy->ClearData();
    EXPECT_EQ(copy->ID, 0);
    EXPECT_FALSE(copy->Exists);
}
