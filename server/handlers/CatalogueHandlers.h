#pragma once

#include "protocol/RequestContext.h"

// "CategoriesList", "ProductsList": always the whole catalogue.
JsonValue HandleCategoriesList(RequestContext& context);
JsonValue HandleProductsList(RequestContext& context);
