#pragma once

#include "protocol/RequestContext.h"

// "TransferItems": units of sent lines move between two desks in one transaction.
JsonValue HandleTransferItems(RequestContext& context);
