#pragma once

#include "core/NumberText.h"

#include <QString>

// Units already sent to the kitchen or the bar and then cancelled: the ticket that tells the
// preparation point not to make them ("STORNO", the table, the waiter, the time, the item,
// the count and its note).
struct TStornoTicket {
    QString DeskName;
    QString Name; // as the item's ticket printed it
    Extended Count = 0;
    QString Note;
};

// Prints the ticket on the printer of the setting aPrinterKey, the one that printed the
// item; false when it could not be printed (logged).
bool PrintStornoTicket(const TStornoTicket& aTicket, const QString& aPrinterKey);
