/*
 * Declares three order request handlers, each answering its request context with JSON.
 */
#pragma once

#include "protocol/RequestContext.h"

// "CreateOrderByDesk", "StornoOrder", "ListNotClosedOrders".
JsonValue HandleCreateOrderByDesk(RequestContext& context);
JsonValue HandleStornoOrder(RequestContext& context);
JsonValue HandleListNotClosedOrders(RequestContext& context);
