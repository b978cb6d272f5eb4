/*
 * Tests TTimeline: entries are stamped with the signed-in user's ID and the clock's time when
 * added, and serialize to a JSON array. They survive a second Init until Clear.
 */
#include "backoffice/Timeline.h"

#include "core/Clock.h"
#include "records/DataUser.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class TimelineTest : public ::testing::Test {
protected:
    // A fixed clock makes the created stamps exact; TearDown resets it and the shared user.
    void SetUp() override { Clock::SetFixed(EncodeDate(2026, 12, 14) + EncodeTime(18, 30, 5)); }
    void TearDown() override {
        Clock::Reset();
        GetUser().ClearData();
    }
};

} // namespace

TEST_F(TimelineTest, EmptyTimelineIsAnEmptyArray) {
    TTimeline timeline;
    timeline.Init();
    EXPECT_TRUE(timeline.IsEmpty());
    EXPECT_EQ(timeline.ToJson().toJson(), u"[]"_s);
}

TEST_F(TimelineTest, EntriesCarryTheirOwnUserAndMoment) {
    TTimeline timeline;
    GetUser().ID = 7;
    timeline.Add(u"Přihlášení uživatele"_s);
    GetUser().ID = 9;
    Clock::Advance(60);
    timeline.Add(u"Uživatel odhlášen"_s);
    // The user ID is stored as text, and Advance(60) moves the second stamp one minute on.
    EXPECT_EQ(
        timeline.ToJson().toJson(),
        uR"([{"action":"Přihlášení uživatele","user_id":"7","created":"2026-12-14 18:30:05"},)"
        uR"({"action":"Uživatel odhlášen","user_id":"9","created":"2026-12-14 18:31:05"}])"_s);
}

TEST_F(TimelineTest, InitTwiceKeepsEntriesUntilCleared) {
    TTimeline timeline;
    timeline.Add(u"a"_s);
    timeline.Init();
    EXPECT_EQ(timeline.Entries().size(), 1u);
    timeline.Clear();
    EXPECT_TRUE(timeline.IsEmpty());
}
