#pragma once

#include "orders/bill/BillLine.h"

#include <QString>

class TBill;

// A bill as it stood when the server took it or paid it: the tickets printed afterwards read
// this copy, since a notification may reload the bill itself while a print waits.
struct TSentBill {
    QString DeskName;
    TOwningList<TBillLine> Lines; // the newest first
    TOwningList<TBillDiscount> Discounts;
    QString Note;
};

TSentBill CopyOfBill(const TBill& aBill);
