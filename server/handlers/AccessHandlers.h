#pragma once

#include "protocol/RequestContext.h"

// "RegisterClient", "LoginUser", "UsersList".
JsonValue HandleRegisterClient(RequestContext& context);
JsonValue HandleLoginUser(RequestContext& context);
JsonValue HandleUsersList(RequestContext& context);
