#pragma once

#include "data/JsonValue.h"
#include "storage/DisplayStore.h"

// The notification that tells the till which sent a ticket that the kitchen finished it:
// {"kitchen_done": {"device_id", "desk_name", "courses": "2" or "1, 2", "station"}}.
JsonValue KitchenDoneNotice(const DisplayTicketRow& aTicket,
                            const std::vector<DisplayItemRow>& aItems);
