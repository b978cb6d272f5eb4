/*
 * Checks that StatisticsByHour groups sent tickets by the hour they were sent, and that
 * StatisticsCsv writes one semicolon-separated row per hour under a header. The helpers build
 * tickets on a single day, so a test case can be described by hour, minute and minutes taken.
 */
#include "kitchen/StationStatistics.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// TDateTime counts whole days, so at() adds the time of day as a fraction of a day.
constexpr TDateTime kMidnight = 46000;

TDateTime at(int hour, double minutes) {
    // For example, at(12, 5) is 46000 + 725 / 1440.
    return kMidnight + (hour * 60 + minutes) / (24 * 60);
}

// Sent at hour:minute, bumped so many minutes later (negative: still open).
SentTicket ticket(int hour, double minute, double tookMinutes, int recalls = 0,
                  int cancelledItems = 0) {
    SentTicket t;
    t.ticket.sentAt = at(hour, minute);
    // A bumpedAt of 0 marks a ticket as still open.
    t.ticket.bumpedAt = tookMinutes < 0 ? 0 : at(hour, minute + tookMinutes);
    t.ticket.recalls = recalls;
    // Each ticket carries two items, so cancelledItems is meaningful from 0 to 2.
    for (int i = 0; i < 2; ++i) {
        DisplayItemRow item;
        item.count = 1;
        item.cancelled = i < cancelledItems ? 1 : 0;
        t.items.push_back(item);
    }
    return t;
}

} // namespace

TEST(StationStatistics, EachHourHasItsMedianItsNinetiethPercentileAndWhatWentWrong) {
    std::vector<SentTicket> tickets;
    // Sorted, these are 4, 6, 8, … 20, 30. The test expects the fifth value (12) as the median and
    // the ninth (20) as the 90th percentile, with 15 minutes passed as the late limit.
    for (const double took : {4.0, 6.0, 8.0, 10.0, 30.0, 12.0, 14.0, 16.0, 18.0, 20.0})
        tickets.push_back(ticket(12, 5, took));
    tickets.push_back(ticket(13, 0, 3, 2, 1));
    tickets.push_back(ticket(13, 10, -1, 0, 2)); // open for 50 minutes at 14:00
    tickets.push_back(ticket(13, 50, -1));       // open for 10 minutes

    const std::vector<HourStatistics> hours = StatisticsByHour(tickets, 15, at(14, 0));
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0].hour, 12);
    EXPECT_EQ(hours[0].tickets, 10);
    EXPECT_EQ(hours[0].bumped, 10);
    EXPECT_NEAR(hours[0].medianMinutes, 12, 1e-6);
    EXPECT_NEAR(hours[0].p90Minutes, 20, 1e-6);
    EXPECT_EQ(hours[0].late, 4); // 16, 18, 20 and 30 minutes
    EXPECT_EQ(hours[1].hour, 13);
    EXPECT_EQ(hours[1].tickets, 3);
    EXPECT_EQ(hours[1].bumped, 1);
    EXPECT_NEAR(hours[1].medianMinutes, 3, 1e-6);
    // The ticket opened at 13:10 has waited 50 minutes by the 14:00 moment passed in, so it counts
    // as late although it is not bumped. Recalls add up to 2 and cancelled items to 1 + 2.
    EXPECT_EQ(hours[1].late, 1);
    EXPECT_EQ(hours[1].recalls, 2);
    EXPECT_EQ(hours[1].cancellations, 3);

    const QStringList csv = StatisticsCsv(hours).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(csv.size(), 3);
    EXPECT_TRUE(csv[0].startsWith(u"hodina;lístky;hotové;medián"_s));
    // The columns are hour, tickets, bumped, median, p90, late, recalls and cancellations.
    EXPECT_EQ(csv[1], u"12:00;10;10;12;20;4;0;0"_s);
    EXPECT_EQ(csv[2], u"13:00;3;1;3;3;1;2;3"_s);
    // No tickets give no hours at all.
    EXPECT_TRUE(StatisticsByHour({}, 15, at(14, 0)).empty());
}
