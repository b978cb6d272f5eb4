#pragma once

#include "data/JsonValue.h"
#include "model/Records.h"
#include "storage/AccessStore.h"

class DeskStore;
class RequestContext;

// The desk's total to pay in whole crowns.
Extended DeskSum(const DeskStore& store, int deskId);

// Recomputes the amounts of the desk's discounts from its current items.
void RefreshDeskDiscounts(DeskStore& store, int deskId);

// The "ListProductsInDesk" answer for a desk; a notification also names the desk.
JsonValue DeskContentAnswer(const DeskStore& store, const DeskRow& desk, bool withDeskName);

// The desk of that id, or a refusal; an open one only when asked.
DeskRow RequireDesk(const DeskStore& store, int deskId, bool mustBeOpen);

// The user of that id, or a refusal.
UserRow RequireUser(const RequestContext& context, int userId);
