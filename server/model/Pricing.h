#pragma once

#include "model/Records.h"
#include "storage/CatalogueStore.h"

// A line's price and VAT for eating in or taking away, by the rules the terminal prices its
// bill with: the VAT type of that way, its rate from the restaurant, and the reduced price
// where that type is the reduced one.
namespace pricing {

void PriceItem(ItemRow& item, const ProductRow& product, const RestaurantRow& restaurant,
               bool takeAway);

} // namespace pricing
