/*
 * Opens the drawer only for a cash payment, with the setting on and an ESC/POS bills printer. It
 * first tries a drawer-only request on the print queue, and if the queue does not take it, it
 * sends the command to the printer directly.
 */
#include "prints/escpos/CashDrawer.h"

#include "core/Errors.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "prints/escpos/EscPosAddress.h"
#include "prints/escpos/EscPosPrinter.h"
#include "prints/queue/PrintQueues.h"
#include "prints/report/PrinterList.h"

bool OpenCashDrawerAfterPayment(const QString& aPaymentMethod) {
    if (aPaymentMethod != u"CASH" || !GetLocalSetingBool(QStringLiteral("EscPosCashDrawer")))
        return false;
    const QString printer = PrinterOrSelected(GetLocalSetingText(QStringLiteral("BillsPrinter")));
    if (!IsEscPosPrinter(printer)) {
        Log(QStringLiteral("Pokladní zásuvku lze otevřít jen přes tiskárnu ESC/POS, ne ") +
            printer);
        return false;
    }
    TPrintRequest drawer;
    drawer.Printer = printer;
    drawer.JobName = QStringLiteral("Pokladní zásuvka");
    drawer.OpenDrawer = true;
    // When the queue does not take the request, the code falls through to a direct send. That send
    // carries an empty document, so only the initialize and drawer bytes go out, and it waits at
    // most 3000 ms.
    if (SubmitToPrintQueue(drawer))
        return true;
    try {
        PrintOnEscPos({}, printer, EscPosDots(printer), true, 3000);
        return true;
    } catch (const std::exception& error) {
        Log(QStringLiteral("Pokladní zásuvku se nepodařilo otevřít: ") + ErrorMessage(error));
        return false;
    }
}
