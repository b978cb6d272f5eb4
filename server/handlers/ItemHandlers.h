/*
 * Declares the handlers that list a desk's lines and cancel units of one line.
 */
#pragma once

#include "protocol/RequestContext.h"

// "ListProductsInDesk", "StornoProductInDesk".
JsonValue HandleListProductsInDesk(RequestContext& context);
JsonValue HandleStornoProductInDesk(RequestContext& context);
