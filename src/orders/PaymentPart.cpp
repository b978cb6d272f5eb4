/*
 * Maps a server payment method to its printed Czech text; any other method, even an empty one,
 * reads as cash.
 */
#include "orders/PaymentPart.h"

QString PaidByText(const QString& aMethod) {
    if (aMethod == u"CREDIT_CARD")
        return QStringLiteral("Kartou");
    if (aMethod == u"ENTERPRISE_ACCOUNT")
        return QStringLiteral("Účet podniku");
    if (aMethod == u"TICKET")
        return QStringLiteral("Stravenkami");
    return QStringLiteral("Hotově");
}
