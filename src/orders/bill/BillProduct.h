#pragma once

#include "orders/BaseDataOrderItem.h"
#include "records/DataProduct.h"

// The catalogue product behind a bill line. Product 0 is the ad-hoc product "Ostatní",
// always found, priced 1 so that its count is an amount in crowns.
bool FindBillProduct(int aProductID, TDataProduct& aProduct);

// Prices a line from the catalogue for taking away or eating in; a line whose product the
// catalogue no longer has keeps its prices.
void PriceLine(TBaseDataOrderItem& aLine, bool aIsTakeAway);
