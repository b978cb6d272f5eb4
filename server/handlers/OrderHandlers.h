#pragma once

#include "protocol/RequestContext.h"

// "CreateOrderByDesk", "StornoOrder", "SumOrdersToByClose", "CloseNewOrders",
// "ListNotClosedOrders".
JsonValue HandleCreateOrderByDesk(RequestContext& context);
JsonValue HandleStornoOrder(RequestContext& context);
JsonValue HandleSumOrdersToByClose(RequestContext& context);
JsonValue HandleCloseNewOrders(RequestContext& context);
JsonValue HandleListNotClosedOrders(RequestContext& context);
