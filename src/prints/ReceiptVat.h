#pragma once

#include "core/NumberText.h"

#include <vector>

// The VAT rows of a receipt, which add up to what was paid: each rate gets the final prices of
// its lines less its share of the discounts on the whole bill (in proportion to its amount, to
// the haléř), and the rounding of the total to whole crowns is a line of its own.
namespace ReceiptVat {

struct TRate {
    Extended Percent = 0;
    Extended Price = 0; // VAT included
};

struct TSplit {
    std::vector<TRate> Rows; // one per rate, the highest first
    Extended Discount = 0;   // what the discounts took: never more than the lines
    Extended Rounding = 0;   // the total less the rows
};

// aLines: each line's rate and final price; aBillDiscount: the discounts on the whole bill;
// aTotal: what is paid.
TSplit Split(const std::vector<TRate>& aLines, Extended aBillDiscount, Extended aTotal);

// The tax in a price of that rate, to the haléř (halves to even).
Extended TaxOf(const TRate& aRow);

} // namespace ReceiptVat
