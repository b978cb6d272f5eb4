#pragma once

#include "protocol/RequestContext.h"

// "RegisterClient", "LoginUser", "UsersList".
JsonValue HandleRegisterClient(RequestContext& context);
// Ours, needing no API key: the server's identity and its restaurant's name, so that a
// terminal knows whose server it is before it hands over its key.
JsonValue HandleServerInfo(RequestContext& context);
JsonValue HandleLoginUser(RequestContext& context);
JsonValue HandleUsersList(RequestContext& context);
