#pragma once

#include "orders/BaseDataOrderItem.h"
#include "orders/DataDiscount.h"

#include <QString>
#include <vector>

// What the print modules read of an open bill (the order frame's item list):
// its lines in the list's order (the newest first), the table name, the note
// and the discounts on the whole bill. The screen layer fills it from its list;
// the modules never keep it.
struct TBillView {
    std::vector<const TBaseDataOrderItem*> Items;
    QString DeskName;
    QString Note;
    std::vector<const TDataDiscount*> Discounts;
};
