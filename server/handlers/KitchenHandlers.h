/*
 * Declares four request handlers, each taking the request context and answering with a JSON value.
 */
#pragma once

#include "protocol/RequestContext.h"

// "BonPrint", "Timeline", "StockTakingList", "StockTakingValues".
JsonValue HandleBonPrint(RequestContext& context);
JsonValue HandleTimeline(RequestContext& context);
JsonValue HandleStockTakingList(RequestContext& context);
JsonValue HandleStockTakingValues(RequestContext& context);
