/*
 * Tests the conversions between TDateTime values and ISO-style text, the conversion of minutes to
 * a fraction of a day, and the settable clock. A TDateTime is a day count from 1899-12-30, as the
 * zero value shows, with the time of day as the fraction (one second is 1/86400). BeepCounter
 * installs a beep handler so the tests can count how many malformed dates the parser signals. It
 * removes the handler again on destruction.
 */
#include "core/DateText.h"

#include "core/Clock.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class BeepCounter {
public:
    BeepCounter() {
        // The lambda captures this, so the handler is cleared in the destructor before the counter
        // goes.
        SetBeepHandler([this] { ++beeps; });
    }
    ~BeepCounter() { SetBeepHandler({}); }
    int beeps = 0;
};

} // namespace

TEST(DateText, IsoTexts) {
    EXPECT_EQ(DateTimeToISOStr(0), u"1899-12-30 00:00:00"_s);
    const TDateTime moment = EncodeDate(2024, 1, 5) + EncodeTime(7, 3, 9, 600);
    EXPECT_EQ(DateToISOStr(moment), u"2024-01-05"_s);
    EXPECT_EQ(TimeToISOStr(moment), u"07:03:09"_s);
    // Years below 1000 are not zero-padded.
    EXPECT_EQ(DateToISOStr(EncodeDate(999, 3, 1)), u"999-03-01"_s);
}

TEST(DateText, IsoStrToDate) {
    BeepCounter counter;
    // Single-digit months and days are accepted, and any time after the date is dropped.
    EXPECT_EQ(ISOStrToDate(u"2024-1-5"), EncodeDate(2024, 1, 5));
    EXPECT_EQ(ISOStrToDate(u"2024-01-05 10:00:00"), EncodeDate(2024, 1, 5));
    // An all-zero date and text shorter than 8 characters both give 0 silently. Only the three
    // malformed dates that follow beep.
    EXPECT_EQ(ISOStrToDate(u"0000-00-00 00:00:00"), 0);
    EXPECT_EQ(ISOStrToDate(u"2024-1"), 0); // shorter than 8
    EXPECT_EQ(counter.beeps, 0);
    EXPECT_EQ(ISOStrToDate(u"2024-02-30"), 0);
    EXPECT_EQ(ISOStrToDate(u"20240101x"), 0);
    EXPECT_EQ(ISOStrToDate(u"abcd-01-01"), 0);
    EXPECT_EQ(counter.beeps, 3);
}

TEST(DateText, IsoStrToDateTime) {
    // Empty text gives 0 and seconds are optional. Malformed text throws ConvertError instead of
    // returning 0, and a date alone or a T separator counts as malformed.
    EXPECT_EQ(ISOStrToDateTime(u""), 0);
    EXPECT_DOUBLE_EQ(ISOStrToDateTime(u"2024-01-05 10:30:15"),
                     EncodeDate(2024, 1, 5) + EncodeTime(10, 30, 15));
    EXPECT_DOUBLE_EQ(ISOStrToDateTime(u"2024-01-05 10:30"),
                     EncodeDate(2024, 1, 5) + EncodeTime(10, 30, 0));
    EXPECT_DOUBLE_EQ(ISOStrToDateTime(u"0000-00-00 00:00:00"), 0);
    for (const char16_t* bad : {u"2024-01-05T10:30:15", u"2024-01-05", u"null",
                                u"2024-01-05 25:00:00", u"2024-01-05 10:xx:00"})
        EXPECT_THROW(ISOStrToDateTime(bad), ConvertError) << QString::fromUtf16(bad).toStdString();
}

TEST(DateText, GetTimeMinute) {
    EXPECT_DOUBLE_EQ(GetTimeMinute(5), 5.0 / 1440);
    // Both 1.5 and 2.5 minutes give two whole minutes, while 0.5 keeps its 30 seconds.
    EXPECT_DOUBLE_EQ(GetTimeMinute(1.5L), 2.0 / 1440);
    EXPECT_DOUBLE_EQ(GetTimeMinute(2.5L), 2.0 / 1440); // ties to even
    EXPECT_DOUBLE_EQ(GetTimeMinute(0.5L), 30.0 / 86400);
    // 125 minutes is 2 hours 5 minutes.
    EXPECT_DOUBLE_EQ(GetTimeMinute(125), EncodeTime(2, 5, 0));
    EXPECT_DOUBLE_EQ(GetTimeMinute(1), 60.0 / 86400);
}

// SetFixed freezes Now and Advance adds seconds (90 gives 90/86400 of a day). Reset returns to the
// real time, which is checked only loosely.
TEST(Clock, CanBeSetAndAdvanced) {
    const TDateTime start = EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0);
    Clock::SetFixed(start);
    EXPECT_EQ(Clock::Now(), start);
    Clock::Advance(90);
    EXPECT_DOUBLE_EQ(Clock::Now(), start + 90.0 / 86400);
    Clock::Reset();
    EXPECT_GT(Clock::Now(), EncodeDate(2020, 1, 1));
}
