#pragma once

#include "core/NumberText.h"

#include <QString>

// What the payment dialog shows for a bill sum and the amount received.
struct TPaymentAmounts {
    QString RestCaption; // "Zbývá uhradit :" or "Vrátit :"
    Extended Rest = 0;   // whole crowns still to pay, or the change to give back
    Extended Total = 0;  // the sum in whole crowns
};

TPaymentAmounts ComputePaymentAmounts(Extended aSum, Extended aReceived);

// The payment methods and order types the server knows.
QString PaymentMethodName(bool aCard, bool aTicket, bool aEnterprise);
QString OrderTypeName(bool aTakeAway);
