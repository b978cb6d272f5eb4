#include "handlers/ContentReader.h"

#include "model/Money.h"
#include "protocol/JsonFields.h"

using namespace Qt::Literals::StringLiterals;

namespace {

void checkDiscount(const JsonFields& f, const QString& type, Extended discount) {
    if (discount < 0)
        f.refuse(u"discount", u"je záporná"_s);
    if (type == u"%" && discount > 100)
        f.refuse(u"discount", u"je větší než 100 %"_s);
}

ItemRow readItem(const JsonValue& value, size_t index) {
    const JsonFields f(value, u"položka "_s + QString::number(index + 1));
    ItemRow item;
    item.id = f.integer(u"id", 0);
    item.productId = f.integer(u"product_id", 0);
    item.idGroup = f.integer(u"id_group", 0);
    item.idSubGroup = f.integer(u"id_sub_group", 0);
    // The terminal keeps these in fixed single-byte fields.
    item.name = f.storedText(u"name", QString(), 255);
    item.price = f.decimal(u"price");
    item.vat = f.decimal(u"vat", 0);
    item.vatType = f.storedText(u"vat_type", QString(), 20);
    item.count = f.decimal(u"count");
    item.inStocks = f.decimal(u"in_stocks", 0);
    item.isTakeAway = f.flag(u"is_takeaway");
    item.isHalf = f.flag(u"is_half");
    item.discountType = f.storedText(u"discount_type", QString(), 5);
    item.discount = f.decimal(u"discount", 0);
    // The terminal writes the key misspelt; both spellings are taken.
    item.discountCreatedBy = f.integer(u"discount_crated_by", f.integer(u"discount_created_by", 0));
    item.categoryColor = f.storedText(u"_category_color", QString(), 10);
    item.note = f.storedText(u"note", QString(), 255);

    if (item.price < 0)
        f.refuse(u"price", u"je záporná"_s);
    if (item.count < 0)
        f.refuse(u"count", u"je záporný"_s);
    checkDiscount(f, item.discountType, item.discount);
    if (item.discountType == u"$" && item.discount > item.price)
        f.refuse(u"discount", u"je větší než cena"_s);
    item.realDiscount =
        money::LineDiscount(item.discountType, item.discount, item.price, item.count);
    return item;
}

DiscountRow readDiscount(const JsonValue& value, size_t index) {
    const JsonFields f(value, u"sleva "_s + QString::number(index + 1));
    DiscountRow discount;
    discount.id = f.integer(u"id", 0);
    discount.productId = f.integer(u"product_id", 0);
    discount.productCount = f.decimal(u"product_count", 0);
    discount.discountType = f.storedText(u"discount_type", QString(), 10);
    discount.discount = f.decimal(u"discount", 0);
    discount.createdBy = f.integer(u"created_by", 0);
    checkDiscount(f, discount.discountType, discount.discount);
    return discount;
}

} // namespace

std::vector<ItemRow> ReadItems(const JsonValue& array) {
    std::vector<ItemRow> items;
    for (size_t i = 0; i < array.elements().size(); ++i) {
        ItemRow item = readItem(array.elements()[i], i);
        if (item.count != 0)
            items.push_back(std::move(item));
    }
    return items;
}

std::vector<DiscountRow> ReadDiscounts(const JsonValue& array) {
    std::vector<DiscountRow> discounts;
    for (size_t i = 0; i < array.elements().size(); ++i) {
        DiscountRow discount = readDiscount(array.elements()[i], i);
        if (discount.discount != 0)
            discounts.push_back(std::move(discount));
    }
    return discounts;
}
