#pragma once

#include "data/JsonValue.h"
#include "storage/DisplayStore.h"

// A ticket as the display pages read it; moments in milliseconds of the server's clock.
JsonValue TicketJson(const DisplayTicketRow& aTicket, const std::vector<DisplayItemRow>& aItems);
qint64 DisplayMoment(TDateTime aMoment);
