#pragma once

#include "records/DataProduct.h"

// The catalogue product behind a bill line. Product 0 is the ad-hoc product "Ostatní",
// always found, priced 1 so that its count is an amount in crowns.
bool FindBillProduct(int aProductID, TDataProduct& aProduct);
