#pragma once

#include "protocol/RequestContext.h"

// "SumOrdersToByClose", "CloseNewOrders": the day's sums, and the day closing that answers
// the sums of exactly the orders it closed.
JsonValue HandleSumOrdersToByClose(RequestContext& context);
JsonValue HandleCloseNewOrders(RequestContext& context);
