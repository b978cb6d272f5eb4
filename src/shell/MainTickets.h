#pragma once

#include "api/bill/DeskOperations.h"
#include "orders/DataOrder.h"
#include "orders/bill/SentBill.h"

// The kitchen and bar tickets of a bill's new items once the server took them: printed
// here, or handed to the server for its kitchen production; none in counter-sale mode
// ("WindowMode"), where they print at payment.
void PrintTicketsAfterSend(const TSentBill& aSent);
// In counter-sale mode every item of the paid order prints as new, under the order's number.
void PrintTicketsAfterPayment(const TSentBill& aPaid, const TDataOrder& aOrder);
// Sent units cancelled: a "STORNO" ticket on the printer that printed them, or the kitchen
// production told.
void PrintTicketAfterCancel(const TCancelledItem& aItem);
