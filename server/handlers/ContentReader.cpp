/*
 * Turns the item and discount arrays of a desk's content into rows, refusing the whole content on
 * any bad field. Each element is read through JsonFields with a label such as "položka 3", so a
 * refusal names the element. Values are bounded by limits, discounts are checked, and lines with
 * nothing in them are dropped. Ids are then checked for repeats, because these rows replace the
 * desk's rows by id.
 */
#include "handlers/ContentReader.h"

#include "model/Limits.h"
#include "model/Money.h"
#include "protocol/JsonFields.h"
#include "protocol/RequestError.h"

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared by items and discounts. A percentage of 100 passes and 101 is refused; other types are
// only required to be non-negative.
void checkDiscount(const JsonFields& f, const QString& type, Extended discount) {
    if (discount < 0)
        f.refuse(u"discount", u"je záporná"_s);
    if (type == u"%" && discount > 100)
        f.refuse(u"discount", u"je větší než 100 %"_s);
}

ItemRow readItem(const JsonValue& value, size_t index) {
    // The label counts from 1, so the first element is "položka 1".
    const JsonFields f(value, u"položka "_s + QString::number(index + 1));
    ItemRow item;
    // A missing id reads as 0, which the duplicate check lets through any number of times.
    item.id = f.integer(u"id", 0);
    item.productId = f.integer(u"product_id", 0);
    item.idGroup = f.integer(u"id_group", 0);
    item.idSubGroup = f.integer(u"id_sub_group", 0);
    // The terminal keeps these in fixed single-byte fields.
    item.name = f.storedText(u"name", QString(), 255);
    item.price = f.decimalIn(u"price", 0, limits::kMaxPrice);
    item.vat = f.decimalIn(u"vat", 0, 0, limits::kMaxVatRate);
    item.vatType = f.storedText(u"vat_type", QString(), 20);
    item.count = f.decimalIn(u"count", 0, limits::kMaxCount);
    // What of the line the sender had already sent, for telling a split from a removal.
    item.closedCount = f.decimalIn(u"closed_count", 0, 0, limits::kMaxCount);
    item.inStocks = f.decimalIn(u"in_stocks", 0, -limits::kMaxStockValue, limits::kMaxStockValue);
    item.isTakeAway = f.flag(u"is_takeaway");
    item.isHalf = f.flag(u"is_half");
    item.discountType = f.storedText(u"discount_type", QString(), 5);
    item.discount = f.decimalIn(u"discount", 0, 0, limits::kMaxPrice);
    // The terminal writes the key misspelt; both spellings are taken.
    item.discountCreatedBy = f.integer(u"discount_crated_by", f.integer(u"discount_created_by", 0));
    item.categoryColor = f.storedText(u"_category_color", QString(), 10);
    item.note = f.storedText(u"note", QString(), 255);

    checkDiscount(f, item.discountType, item.discount);
    // A "$" discount may not exceed the price field: price 120 with discount 150 is refused.
    if (item.discountType == u"$" && item.discount > item.price)
        f.refuse(u"discount", u"je větší než cena"_s);
    // The amount actually taken off the line is worked out here from type, amount, price and
    // count, after the checks above.
    item.realDiscount =
        money::LineDiscount(item.discountType, item.discount, item.price, item.count);
    return item;
}

DiscountRow readDiscount(const JsonValue& value, size_t index) {
    const JsonFields f(value, u"sleva "_s + QString::number(index + 1));
    DiscountRow discount;
    discount.id = f.integer(u"id", 0);
    discount.productId = f.integer(u"product_id", 0);
    // Counts, like the amounts, are bounded below by 0.
    discount.productCount = f.decimalIn(u"product_count", 0, 0, limits::kMaxCount);
    discount.discountType = f.storedText(u"discount_type", QString(), 10);
    // An amount off the desk is at most what the largest desk could cost.
    discount.discount = f.decimalIn(u"discount", 0, 0,
                                    limits::kMaxPrice * limits::kMaxCount * limits::kMaxDeskLines);
    discount.createdBy = f.integer(u"created_by", 0);
    checkDiscount(f, discount.discountType, discount.discount);
    return discount;
}

} // namespace

namespace {

// Two rows under one id would both replace the desk's row: one of them is lost.
template <typename Row> void checkDistinctIds(const std::vector<Row>& rows, const QString& what) {
    // The second member of insert's result is false for an id already seen.
    std::set<int> seen;
    for (const Row& row : rows)
        if (row.id != 0 && !seen.insert(row.id).second)
            throw RequestError(ErrorCode::InvalidValue, what + u' ' + QString::number(row.id) +
                                                            u" je v obsahu stolu dvakrát"_s);
}

void checkLineCount(const JsonValue& array, const QString& what) {
    // Counted on the raw array, before zero lines are dropped, so zero lines still count toward
    // the limit.
    if (array.elements().size() > limits::kMaxDeskLines)
        throw RequestError(ErrorCode::TooManyLines, u"Na stole smí být nejvýše "_s +
                                                        QString::number(limits::kMaxDeskLines) +
                                                        u' ' + what);
}

} // namespace

std::vector<ItemRow> ReadItems(const JsonValue& array) {
    checkLineCount(array, u"položek"_s);
    std::vector<ItemRow> items;
    for (size_t i = 0; i < array.elements().size(); ++i) {
        ItemRow item = readItem(array.elements()[i], i);
        // Lines with count 0 are left out before the id check, so they never cause a duplicate-id
        // refusal.
        if (item.count != 0)
            items.push_back(std::move(item));
    }
    checkDistinctIds(items, u"Položka"_s);
    return items;
}

std::vector<DiscountRow> ReadDiscounts(const JsonValue& array) {
    checkLineCount(array, u"slev"_s);
    std::vector<DiscountRow> discounts;
    for (size_t i = 0; i < array.elements().size(); ++i) {
        DiscountRow discount = readDiscount(array.elements()[i], i);
        // Discounts of 0 are dropped the same way, before their ids are checked.
        if (discount.discount != 0)
            discounts.push_back(std::move(discount));
    }
    checkDistinctIds(discounts, u"Sleva"_s);
    return discounts;
}
