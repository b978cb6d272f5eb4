#pragma once

#include <QString>

class TBaseDataOrder;

// What became of the corrective copy of a cancelled order.
struct TRepairResult {
    bool Done = false;
    QString DeskName; // the open table that holds the items
    QString Error;    // why not, for the waiter
};

// Puts the items of a cancelled order (and its discount on the whole bill) on the open table
// named after the order's table, next to what that table already holds. The items count as
// already sent: the kitchen and the bar made them once.
TRepairResult CreateRepairDesk(const TBaseDataOrder& aOrder, int aUserID);
