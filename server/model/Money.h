#pragma once

#include "model/Records.h"

#include <vector>

// The money rules of a bill, the same the terminal applies, so that the server's
// totals match what the waiter saw.
namespace money {

// "%" takes that percent of the line, "$" that amount per unit; anything else is no discount.
Extended LineDiscount(const QString& type, Extended discount, Extended price, Extended count);

// "%" takes that percent of the gross amount (before line discounts), otherwise the amount.
Extended DeskDiscount(const QString& type, Extended discount, Extended grossAmount);

// Sum of price × count over the lines, before any discount.
Extended GrossAmount(const std::vector<ItemRow>& items);

// Whole crowns to pay: the lines after their discounts and the desk discounts, each sum
// rounded to the nearest crown with ties to even; never below zero.
Extended DeskTotal(const std::vector<ItemRow>& items, const std::vector<DiscountRow>& discounts);

} // namespace money
