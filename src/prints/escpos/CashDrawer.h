#pragma once

#include <QString>

// Opens the cash drawer on the bills printer's drawer port after a cash payment when the
// setting "EscPosCashDrawer" asks for it and the bills printer is a receipt printer. Goes
// through the print queue (after the receipt) when installed; a failure is logged. True
// when the drawer was asked to open.
bool OpenCashDrawerAfterPayment(const QString& aPaymentMethod);
