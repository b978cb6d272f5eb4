#pragma once

#include "orders/BaseDataOrderItem.h"
#include "orders/DataDiscount.h"

#include <QString>
#include <vector>

// The whole content of a desk as the bill holds it: what "CloseDesk" hands to the
// server. The records belong to the bill.
struct TDeskContent {
    std::vector<const TBaseDataOrderItem*> Items;
    std::vector<const TDataDiscount*> Discounts;
    QString Note;
};
