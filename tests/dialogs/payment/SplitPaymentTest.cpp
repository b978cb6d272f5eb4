#include "dialogs/payment/SplitPayment.h"

#include <gtest/gtest.h>

// 118 Kč: 100 in cash keyed first, the rest by card; a part of each method once.
TEST(SplitPayment, PartsAddUpToTheTotalOnePerMethod) {
    TSplitPayment split;
    EXPECT_FALSE(split.IsPart(118, 0)) << "nothing keyed pays it all";
    EXPECT_FALSE(split.IsPart(118, 118));
    EXPECT_FALSE(split.IsPart(118, 200)) << "more than the total gives change";
    EXPECT_TRUE(split.Finish(118, QStringLiteral("CASH")).empty()) << "one method: no split";

    ASSERT_TRUE(split.IsPart(118, 100));
    split.Take(QStringLiteral("CASH"), 100);
    EXPECT_EQ(18, split.Rest(118));
    EXPECT_FALSE(split.IsPart(118, 18));
    EXPECT_EQ((TPaymentParts{{QStringLiteral("CASH"), 100}, {QStringLiteral("CREDIT_CARD"), 18}}),
              split.Finish(118, QStringLiteral("CREDIT_CARD")));

    // Vouchers for 10 of the rest, then cash again: cash is one part of 108.
    ASSERT_TRUE(split.IsPart(118, 10));
    split.Take(QStringLiteral("TICKET"), 10);
    EXPECT_EQ((TPaymentParts{{QStringLiteral("CASH"), 108}, {QStringLiteral("TICKET"), 10}}),
              split.Finish(118, QStringLiteral("CASH")));

    split.Clear();
    EXPECT_FALSE(split.Started());
    EXPECT_EQ(118, split.Rest(118));
}
