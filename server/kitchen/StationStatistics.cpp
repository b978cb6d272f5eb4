/*
 * Groups sent tickets by the hour they were sent in. For each hour it counts tickets, bumps, late
 * tickets, recalls and items with cancellations, and takes the median and 90th percentile of the
 * bump times. It then writes the table as CSV.
 */
#include "kitchen/StationStatistics.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The nearest rank: the value below which the share of the sorted values lies.
double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With five values, share 0.5 gives rank 3, the third smallest, and 0.9 gives rank 5, the
    // largest. A share of 0 gives rank 0, which is clamped to the first value.
    const size_t rank = size_t(std::ceil(share * double(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

// Tenths of a minute, with the regional decimal separator a spreadsheet of the restaurant reads.
QString minutes(double value) {
    // Rounds to tenths before formatting, so 7.46 minutes prints as 7.5.
    return FloatToStr(Extended(std::round(value * 10) / 10));
}

} // namespace

std::vector<HourStatistics> StatisticsByHour(const std::vector<SentTicket>& aTickets,
                                             int aLateMinutes, TDateTime aNow) {
    // std::map keeps the hours ascending, and that gives the result its order.
    std::map<int, HourStatistics> hours;
    std::map<int, std::vector<double>> durations;
    for (const auto& [ticket, items] : aTickets) {
        const int hour = TimePart(ticket.sentAt).hour();
        HourStatistics& h = hours[hour];
        h.hour = hour;
        ++h.tickets;
        h.recalls += ticket.recalls;
        h.cancellations += int(std::count_if(
            items.begin(), items.end(), [](const DisplayItemRow& i) { return i.cancelled > 0; }));
        // An open ticket is aged up to aNow, so it can count as late but adds no duration.
        const TDateTime end = ticket.bumpedAt != 0 ? ticket.bumpedAt : aNow;
        // Turns the fraction of a day into minutes: sent at 12:00 and bumped at 12:15 gives 15.
        // With a limit of 15 that ticket is not late, because the test is strictly greater.
        const double taken = (end - ticket.sentAt) * kSecondsPerDay / 60;
        if (taken > aLateMinutes)
            ++h.late;
        if (ticket.bumpedAt != 0) {
            ++h.bumped;
            durations[hour].push_back(taken);
        }
    }
    std::vector<HourStatistics> result;
    for (auto& [hour, h] : hours) {
        // An hour with no bumped tickets gets an empty list here, and so 0 for both figures.
        h.medianMinutes = percentile(durations[hour], 0.5);
        h.p90Minutes = percentile(durations[hour], 0.9);
        result.push_back(h);
    }
    return result;
}

QString StatisticsCsv(const std::vector<HourStatistics>& aHours) {
    // Fields are separated by semicolons and lines end with CRLF. The two-string arg below fills
    // %4 and %5 together.
    QString csv = u"hodina;lístky;hotové;medián min;90. percentil min;pozdě;odvolání;storna\r\n"_s;
    for (const HourStatistics& h : aHours)
        csv += u"%1:00;%2;%3;%4;%5;%6;%7;%8\r\n"_s.arg(h.hour)
                   .arg(h.tickets)
                   .arg(h.bumped)
                   .arg(minutes(h.medianMinutes), minutes(h.p90Minutes))
                   .arg(h.late)
                   .arg(h.recalls)
                   .arg(h.cancellations);
    return csv;
}
