/*
 * Implements the arithmetic of a bill's line discounts, desk discounts and total on item and
 * discount rows.
 */
#include "model/Money.h"

#include <algorithm>

namespace money {

Extended LineDiscount(const QString& type, Extended discount, Extended price, Extended count) {
    // Example: price 120, count 2 and 10 % give 240 / 100 × 10 = 24. A "$" discount of 5 on count
    // 2 gives 10.
    if (type == u"%")
        return price * count / 100 * discount;
    if (type == u"$")
        return discount * count;
    return 0;
}

Extended DeskDiscount(const QString& type, Extended discount, Extended grossAmount) {
    return type == u"%" ? grossAmount / 100 * discount : discount;
}

Extended GrossAmount(const std::vector<ItemRow>& items) {
    Extended sum = 0;
    for (const ItemRow& item : items)
        sum += item.price * item.count;
    return sum;
}

Extended DeskTotal(const std::vector<ItemRow>& items, const std::vector<DiscountRow>& discounts) {
    // Example: lines summing to 245.5 round to 246, the tie going to the even crown. A desk
    // discount of 300 then gives 0.
    Extended lines = 0;
    for (const ItemRow& item : items)
        lines += item.price * item.count -
                 LineDiscount(item.discountType, item.discount, item.price, item.count);
    // Percentage desk discounts apply to this gross sum, not to the lines after their own
    // discounts.
    const Extended gross = GrossAmount(items);
    Extended onDesk = 0;
    for (const DiscountRow& discount : discounts)
        onDesk += DeskDiscount(discount.discountType, discount.discount, gross);
    // A desk discount larger than the bill gives a free bill, not money back.
    return std::max<Extended>(0, RoundToEven(lines) - RoundToEven(onDesk));
}

} // namespace money
