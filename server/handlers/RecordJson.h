#pragma once

#include "data/JsonValue.h"
#include "model/Records.h"

#include <vector>

// The JSON objects of the order model as the terminal reads them.
namespace recordjson {

JsonValue Desk(const DeskRow& desk, Extended sumPrice);
JsonValue Item(const ItemRow& item);
JsonValue Discount(const DiscountRow& discount);
// "payments" (the parts of a split payment) is our own key, beside the order's method.
JsonValue Order(const OrderRow& order, const std::vector<ItemRow>& items,
                const std::vector<PaymentRow>& payments);
JsonValue Storno(const StornoRow& storno);
JsonValue RemovedLine(const RemovedLineRow& line);

} // namespace recordjson
