#pragma once

#include "storage/DisplayStore.h"

#include <QString>
#include <vector>

// One hour of a station: how long its tickets took from the send to the bump, and what went
// wrong.
struct HourStatistics {
    int hour = 0;                             // 0–23, of the moment the tickets were sent
    int tickets = 0;                          // sent in the hour
    int bumped = 0;                           // of them, finished
    double medianMinutes = 0, p90Minutes = 0; // over the finished ones
    int late = 0; // finished after the late limit, or open and older than it
    int recalls = 0;
    int cancellations = 0; // items with cancelled units
};

struct SentTicket {
    DisplayTicketRow ticket;
    std::vector<DisplayItemRow> items;
};

// The hours in which tickets were sent, in order.
std::vector<HourStatistics> StatisticsByHour(const std::vector<SentTicket>& aTickets,
                                             int aLateMinutes, TDateTime aNow);

// The table as CSV for a spreadsheet: a header, then an hour a line.
QString StatisticsCsv(const std::vector<HourStatistics>& aHours);
