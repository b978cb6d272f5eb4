#include "model/Money.h"

#include <gtest/gtest.h>

namespace {

ItemRow line(Extended price, Extended count, const char* type = "", Extended discount = 0) {
    ItemRow item;
    item.price = price;
    item.count = count;
    item.discountType = QString::fromLatin1(type);
    item.discount = discount;
    return item;
}

DiscountRow onDesk(const char* type, Extended discount) {
    DiscountRow row;
    row.discountType = QString::fromLatin1(type);
    row.discount = discount;
    return row;
}

} // namespace

TEST(Money, LineDiscountByKind) {
    EXPECT_EQ(money::LineDiscount(QStringLiteral("%"), 10, 40, 3), 12);
    EXPECT_EQ(money::LineDiscount(QStringLiteral("$"), 5, 40, 3), 15);
    EXPECT_EQ(money::LineDiscount(QStringLiteral("x"), 5, 40, 3), 0);
    EXPECT_EQ(money::LineDiscount(QString(), 5, 40, 3), 0);
}

TEST(Money, DeskTotalRoundsEachSumToEvenCrowns) {
    struct Case {
        std::vector<ItemRow> items;
        std::vector<DiscountRow> discounts;
        Extended total;
    };
    const Case cases[] = {
        {{line(59, 2), line(229, 1)}, {}, 347},
        // Lines 24.5 → 24 (ties to even), 25.5 → 26.
        {{line(24.5L, 1)}, {}, 24},
        {{line(25.5L, 1)}, {}, 26},
        // 3 × 40 less 10 % = 108; the desk's 10 % is taken from the gross 120 → 12.
        {{line(40, 3, "%", 10)}, {onDesk("%", 10)}, 96},
        // 2 × 59 less 5 per unit = 108; desk amount 20,5 rounds to 20.
        {{line(59, 2, "$", 5)}, {onDesk("$", 20.5L)}, 88},
        // A desk discount larger than the bill gives nothing to pay, not money back.
        {{line(50, 1)}, {onDesk("$", 80)}, 0},
        {{}, {}, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(money::DeskTotal(cases[i].items, cases[i].discounts), cases[i].total) << i;
}
