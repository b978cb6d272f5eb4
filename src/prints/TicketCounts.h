#pragma once

// The kitchen and other tickets this terminal printed since its last day closing, for the
// closing ticket; kept in the settings, so that a restart does not lose them. Kitchen tickets
// handed to the server's kitchen production count as printed.
namespace TicketCounts {

enum class TKind { Kitchen, Other };

void Count(TKind aKind);
int Printed(TKind aKind);
void Reset();

} // namespace TicketCounts
