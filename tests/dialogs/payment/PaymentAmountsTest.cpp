/*
 * Checks the payment dialog's pure computations. ComputePaymentAmounts turns a bill sum and the
 * money received into a caption, a rest and a total in whole crowns. The name helpers map checkbox
 * states to the server's codes for the method and the order type.
 */
#include "dialogs/payment/PaymentAmounts.h"

#include <gtest/gtest.h>

TEST(PaymentAmounts, RestOrChangeInWholeCrownsTiesToEven) {
    struct Case {
        Extended sum, received;
        const char* caption;
        Extended rest, total;
    };
    // Ties go to the even crown: 199.5 becomes 200 and 98.5 becomes 98. Receiving more than the
    // total switches the caption to change, so 250 − 100 gives 150.
    const Case cases[] = {
        {199.5L, 0, "Zbývá uhradit :", 200, 200},
        {199.5L, 199, "Zbývá uhradit :", 0, 200}, // Round(0.5) = 0
        {100, 250, "Vrátit :", 150, 100},
        {100, 100, "Zbývá uhradit :", 0, 100},
        {98.5L, 0, "Zbývá uhradit :", 98, 98},
    };
    for (const Case& c : cases) {
        const TPaymentAmounts a = ComputePaymentAmounts(c.sum, c.received);
        EXPECT_EQ(QString::fromUtf8(c.caption), a.RestCaption);
        EXPECT_EQ(c.rest, a.Rest);
        EXPECT_EQ(c.total, a.Total);
    }
}

TEST(PaymentAmounts, FirstCheckedMethodWinsCashOtherwise) {
    // The checks take priority as card, then ticket, then enterprise account; when none is checked
    // the method is cash.
    EXPECT_EQ(QStringLiteral("CREDIT_CARD"), PaymentMethodName(true, true, true));
    EXPECT_EQ(QStringLiteral("TICKET"), PaymentMethodName(false, true, true));
    EXPECT_EQ(QStringLiteral("ENTERPRISE_ACCOUNT"), PaymentMethodName(false, false, true));
    EXPECT_EQ(QStringLiteral("CASH"), PaymentMethodName(false, false, false));
    EXPECT_EQ(QStringLiteral("TAKEAWAY"), OrderTypeName(true));
    EXPECT_EQ(QStringLiteral("NORMAL"), OrderTypeName(false));
}
