#pragma once

#include "data/JsonValue.h"
#include "model/Records.h"

#include <vector>

// Reads the desk content a terminal sends: its items and desk discounts, every one checked
// before anything is written. Discounts of zero (cancelled ones) are left out, as are lines
// of no count. Line discounts are recomputed from their type and value.
std::vector<ItemRow> ReadItems(const JsonValue& array);
std::vector<DiscountRow> ReadDiscounts(const JsonValue& array);
