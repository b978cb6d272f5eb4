/*
 * Turns the stored rows of desks, items, discounts, orders, stornos and removed lines into JSON
 * objects under the key names the terminal reads. Each function builds a new object and adds the
 * row's fields in a fixed order. Numbers, flags and moments go through the answer helpers, so they
 * all have one format. Order nests one Item object for each line and a method-and-amount pair for
 * each payment part. No function keeps state, so their results depend only on their arguments.
 */
#include "handlers/RecordJson.h"

#include "protocol/Answer.h"

using namespace Qt::Literals::StringLiterals;
using answer::Decimal;
using answer::Flag;
using answer::Integer;
using answer::Moment;

namespace recordjson {

// The caller works out sumPrice and passes it in, since a desk row does not carry it.
JsonValue Desk(const DeskRow& d, Extended sumPrice) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, Integer(d.id));
    o.add(u"order_id"_s, Integer(d.orderId));
    o.add(u"name"_s, d.name);
    o.add(u"note"_s, d.note);
    o.add(u"type"_s, d.type);
    o.add(u"startup"_s, JsonValue::boolean(d.startup));
    // An open desk has no "closed" key at all rather than a zero moment; Order and Storno do the
    // same.
    if (d.closedAt != 0)
        o.add(u"closed"_s, Moment(d.closedAt));
    o.add(u"created_by"_s, Integer(d.createdBy));
    o.add(u"created_at"_s, Moment(d.createdAt));
    o.add(u"updated_at"_s, Moment(d.updatedAt));
    // The cast drops the fraction rather than rounding it, so a sum of 123.9 is sent as 123.
    o.add(u"sum_price"_s, Integer(static_cast<qint64>(sumPrice)));
    // This is the number that a payment or transfer names as the revision it saw of the desk; when
    // it does not match, the handlers refuse the change.
    o.add(u"revision"_s, Integer(d.revision));
    return o;
}

JsonValue Item(const ItemRow& i) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, Integer(i.id));
    o.add(u"desk_id"_s, Integer(i.deskId));
    o.add(u"order_id"_s, Integer(i.orderId));
    // Passed through with its sign, as the row holds it.
    o.add(u"product_id"_s, Integer(i.productId));
    o.add(u"id_group"_s, Integer(i.idGroup));
    o.add(u"id_sub_group"_s, Integer(i.idSubGroup));
    o.add(u"name"_s, i.name);
    o.add(u"price"_s, Decimal(i.price));
    o.add(u"vat"_s, Decimal(i.vat));
    o.add(u"vat_type"_s, i.vatType);
    o.add(u"count"_s, Decimal(i.count));
    o.add(u"closed_count"_s, Decimal(i.closedCount));
    o.add(u"in_stocks"_s, Decimal(i.inStocks));
    o.add(u"is_takeaway"_s, Flag(i.isTakeAway));
    o.add(u"is_half"_s, Flag(i.isHalf));
    o.add(u"discount_type"_s, i.discountType);
    o.add(u"discount"_s, Decimal(i.discount));
    o.add(u"real_discount"_s, Decimal(i.realDiscount));
    o.add(u"discount_created_by"_s, Integer(i.discountCreatedBy));
    o.add(u"updated_at"_s, Moment(i.updatedAt));
    o.add(u"_category_color"_s, i.categoryColor);
    o.add(u"note"_s, i.note);
    return o;
}

JsonValue Discount(const DiscountRow& d) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, Integer(d.id));
    o.add(u"desk_id"_s, Integer(d.deskId));
    o.add(u"order_id"_s, Integer(d.orderId));
    o.add(u"product_id"_s, Integer(d.productId));
    o.add(u"product_count"_s, Decimal(d.productCount));
    o.add(u"discount_type"_s, d.discountType);
    o.add(u"discount"_s, Decimal(d.discount));
    o.add(u"real_discount"_s, Decimal(d.realDiscount));
    o.add(u"created_by"_s, Integer(d.createdBy));
    o.add(u"updated_at"_s, Moment(d.updatedAt));
    return o;
}

JsonValue Order(const OrderRow& r, const std::vector<ItemRow>& items,
                const std::vector<PaymentRow>& payments) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, Integer(r.id));
    o.add(u"desk_id"_s, Integer(r.deskId));
    o.add(u"id_closure"_s, Integer(r.closureId));
    o.add(u"number"_s, Integer(r.number));
    o.add(u"type"_s, r.type);
    // These three keys do not come from the row: every order is sent with source "bar", and with
    // eet_enabled and synced both false.
    o.add(u"source"_s, u"bar"_s);
    o.add(u"payment_method"_s, r.paymentMethod);
    o.add(u"desk_created_by"_s, Integer(r.deskCreatedBy));
    o.add(u"note"_s, r.note);
    o.add(u"eet_enabled"_s, JsonValue::boolean(false));
    o.add(u"synced"_s, JsonValue::boolean(false));
    // take_data carries the same moment as created_at below.
    o.add(u"take_data"_s, Moment(r.createdAt));
    o.add(u"datetime_local"_s, Moment(r.dateTimeLocal));
    if (r.closedAt != 0)
        o.add(u"closed"_s, Moment(r.closedAt));
    o.add(u"created_by"_s, Integer(r.createdBy));
    o.add(u"created_at"_s, Moment(r.createdAt));
    o.add(u"total"_s, Decimal(r.total));
    o.add(u"user_name"_s, r.userName);
    o.add(u"desk_name"_s, r.deskName);
    // The count is sent as a string, for example "3", not as a JSON number.
    o.add(u"items_count"_s, QString::number(items.size()));
    // Lines are nested in the order the caller gives them. An order with no lines gets an empty
    // array, not a missing key.
    JsonValue list = JsonValue::array();
    for (const ItemRow& item : items)
        list.append(Item(item));
    o.add(u"items"_s, std::move(list));
    o.add(u"updated_at"_s, Moment(r.updatedAt));
    o.add(u"discount_type"_s, r.discountType);
    o.add(u"discount"_s, Decimal(r.discount));
    o.add(u"real_discount"_s, Decimal(r.realDiscount));
    o.add(u"storno_type"_s, r.stornoType);
    o.add(u"storno_id"_s, Integer(r.stornoId));
    // A counter-order's payments come out with negative amounts, because they are stored that way.
    JsonValue parts = JsonValue::array();
    for (const PaymentRow& payment : payments) {
        JsonValue part = JsonValue::object();
        part.add(u"method"_s, payment.method);
        part.add(u"amount"_s, Decimal(payment.amount));
        parts.append(std::move(part));
    }
    o.add(u"payments"_s, std::move(parts));
    return o;
}

// The storno's desk and item ids are not sent, only the user, product and closure.
JsonValue Storno(const StornoRow& s) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, Integer(s.id));
    o.add(u"id_user"_s, Integer(s.userId));
    o.add(u"id_product"_s, Integer(s.productId));
    o.add(u"id_closure"_s, Integer(s.closureId));
    o.add(u"name"_s, s.name);
    o.add(u"count"_s, Decimal(s.count));
    o.add(u"price"_s, Decimal(s.price));
    o.add(u"to_warehouse"_s, Flag(s.toWarehouse));
    if (s.closedAt != 0)
        o.add(u"closed"_s, Moment(s.closedAt));
    o.add(u"created_at"_s, Moment(s.createdAt));
    return o;
}

JsonValue RemovedLine(const RemovedLineRow& r) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, Integer(r.id));
    o.add(u"desk_id"_s, Integer(r.deskId));
    // The row's itemId goes out under order_item_id, and the product and user go out under
    // id_-prefixed keys.
    o.add(u"order_item_id"_s, Integer(r.itemId));
    o.add(u"id_product"_s, Integer(r.productId));
    o.add(u"name"_s, r.name);
    o.add(u"count"_s, Decimal(r.count));
    o.add(u"price"_s, Decimal(r.price));
    o.add(u"id_user"_s, Integer(r.userId));
    o.add(u"device_id"_s, r.deviceId);
    o.add(u"created_at"_s, Moment(r.createdAt));
    return o;
}

} // namespace recordjson
