/*
 * Tells the user, in an information box over the active window, that this terminal lacks the
 * function.
 */
#include "shell/NotAvailableYet.h"

#include "screens/MessageBox.h"

#include <QApplication>

void TellNotAvailableYet() {
    MessageBox::Information(
        QApplication::activeWindow(),
        QStringLiteral("Tato funkce zatím není na tomto terminálu k dispozici."));
}
