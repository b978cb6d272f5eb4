/*
 * Sets a line's take-away flag, VAT type and rate, and unit price from its product and the
 * restaurant. It then recomputes the line's discount.
 */
#include "model/Pricing.h"

#include "model/Money.h"

using namespace Qt::Literals::StringLiterals;

namespace pricing {

namespace {

// Maps a VAT type name to the restaurant's rate; an unknown name gives a rate of 0.
Extended RateOf(const QString& vatType, const RestaurantRow& restaurant) {
    if (vatType == u"FULL")
        return restaurant.vatFull;
    if (vatType == u"REDUCED")
        return restaurant.vatReduced;
    if (vatType == u"REDUCED2")
        return restaurant.vatReduced2;
    if (vatType == u"REDUCED3")
        return restaurant.vatReduced3;
    if (vatType == u"NONE")
        return restaurant.vatNone;
    return 0;
}

} // namespace

void PriceItem(ItemRow& item, const ProductRow& product, const RestaurantRow& restaurant,
               bool takeAway) {
    const QString vatType = takeAway ? product.vatTakeAway : product.vatNormal;
    // Only the type "REDUCED" selects the reduced prices. "REDUCED2" and "REDUCED3" take the
    // normal prices, though each still gets its own rate.
    const bool reduced = vatType == u"REDUCED";
    item.isTakeAway = takeAway;
    item.vatType = vatType;
    item.vat = RateOf(vatType, restaurant);
    if (item.isHalf)
        item.price = reduced ? product.halfPriceReduced : product.halfPriceNormal;
    else
        item.price = reduced ? product.priceReduced : product.priceNormal;
    // Recomputed from the new price, so the line's discount type, discount and count must be set
    // before this call.
    item.realDiscount =
        money::LineDiscount(item.discountType, item.discount, item.price, item.count);
}

} // namespace pricing
