/*
 * Declares the desk handlers; each reads its fields from the request context and returns the JSON
 * answer.
 */
#pragma once

#include "protocol/RequestContext.h"

// "CreateDesk", "DeskByID", "Desks", "DeskStartup", "CloseDesk".
JsonValue HandleCreateDesk(RequestContext& context);
JsonValue HandleDeskByID(RequestContext& context);
JsonValue HandleDesks(RequestContext& context);
JsonValue HandleDeskStartup(RequestContext& context);
JsonValue HandleCloseDesk(RequestContext& context);
