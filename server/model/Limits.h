#pragma once

#include "core/NumberText.h"

// Business limits of the values terminals send. Far above anything a restaurant sells, far
// below what would overflow the sums: 2 000 lines of the largest price times the largest
// count stay exact in a double.
namespace limits {

constexpr Extended kMaxCount = 100000;       // units of one line, stock counts per unit
constexpr Extended kMaxPrice = 10000000;     // Kč per unit
constexpr Extended kMaxStockValue = 1000000; // a counted stock quantity
constexpr Extended kMaxVatRate = 100;
constexpr size_t kMaxDeskLines = 2000; // items, and desk discounts, on one desk
constexpr int kMaxNameLength = 255;    // names, as terminals keep them
constexpr int kMaxNoteLength = 1000;   // a desk's or an order's note

} // namespace limits
