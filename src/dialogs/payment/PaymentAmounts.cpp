/*
 * Derives the whole-crown total and the rest to show, with its caption, from a bill sum and the
 * amount received, and maps payment and order-type flags to fixed method names.
 */
#include "dialogs/payment/PaymentAmounts.h"

TPaymentAmounts ComputePaymentAmounts(Extended aSum, Extended aReceived) {
    TPaymentAmounts amounts;
    amounts.Total = RoundToEven(aSum);
    amounts.Rest = RoundToEven(aSum - aReceived);
    if (amounts.Rest >= 0) {
        amounts.RestCaption = QStringLiteral("Zbývá uhradit :");
    } else {
        amounts.RestCaption = QStringLiteral("Vrátit :");
        // Overpaid: sum 100, received 120 gives -20, which is shown as 20 under the change
        // caption.
        amounts.Rest = -amounts.Rest;
    }
    return amounts;
}

QString PaymentMethodName(bool aCard, bool aTicket, bool aEnterprise) {
    if (aCard)
        return QStringLiteral("CREDIT_CARD");
    if (aTicket)
        return QStringLiteral("TICKET");
    if (aEnterprise)
        return QStringLiteral("ENTERPRISE_ACCOUNT");
    return QStringLiteral("CASH");
}

QString OrderTypeName(bool aTakeAway) {
    return aTakeAway ? QStringLiteral("TAKEAWAY") : QStringLiteral("NORMAL");
}
