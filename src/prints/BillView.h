#pragma once

#include "orders/BaseDataOrderItem.h"
#include "orders/DataDiscount.h"
#include "orders/bill/Bill.h"
#include "orders/bill/SentBill.h"

#include <QString>
#include <vector>

// What the print modules read of an open bill: its lines in the bill's order (the newest
// first), the table name, the note and the discounts on the whole bill. The modules never
// keep it.
struct TBillView {
    std::vector<const TBaseDataOrderItem*> Items;
    QString DeskName;
    QString Note;
    std::vector<const TDataDiscount*> Discounts;
};

// The view of a bill, or of a bill as it was sent or paid; it points into the bill.
TBillView BillViewOf(const TBill& aBill);
TBillView BillViewOf(const TSentBill& aBill);
