#include "handlers/OrderHandlers.h"

#include "handlers/DeskContent.h"
#include "handlers/RecordJson.h"
#include "model/Limits.h"
#include "model/Money.h"
#include "model/Pricing.h"
#include "protocol/Answer.h"
#include "protocol/JsonFields.h"
#include "protocol/RequestError.h"
#include "storage/CatalogueStore.h"
#include "storage/DeskStore.h"
#include "storage/OrderStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kOrderTypes = {u"NORMAL"_s, u"TAKEAWAY"_s};
const QStringList kPaymentMethods = {u"CASH"_s, u"CREDIT_CARD"_s, u"TICKET"_s,
                                     u"ENTERPRISE_ACCOUNT"_s};
constexpr size_t kMaxPaymentParts = 4;    // one per method
const QString kCancelled = u"CANCELED"_s; // an order that a counter-order cancelled
const QString kCounterOrder = u"STORNO"_s;

QString oneOf(const JsonFields& f, QStringView key, const QStringList& allowed) {
    const QString value = f.text(key);
    if (!allowed.contains(value))
        f.refuse(key, u"není jedna z hodnot "_s + allowed.join(u", "_s));
    return value;
}

// The order keeps its desk discounts as one: their kind and value when there is one,
// otherwise their total as an amount.
void summariseDeskDiscounts(OrderRow& order, const std::vector<DiscountRow>& discounts,
                            Extended gross) {
    for (const DiscountRow& discount : discounts)
        order.realDiscount += money::DeskDiscount(discount.discountType, discount.discount, gross);
    if (discounts.size() == 1) {
        order.discountType = discounts.front().discountType;
        order.discount = discounts.front().discount;
    } else if (!discounts.empty()) {
        order.discountType = u"$"_s;
        order.discount = order.realDiscount;
    }
}

// The desk's lines are priced for eating in; a take-away order keeps each line at its
// take-away price and VAT, as the payment dialog showed it and the receipt prints it.
void priceForTakeAway(RequestContext& context, DeskStore& desks, std::vector<ItemRow>& items) {
    CatalogueStore catalogue(context.database());
    const RestaurantRow restaurant = catalogue.restaurant().value_or(RestaurantRow{});
    for (ItemRow& item : items) {
        const std::optional<ProductRow> product = catalogue.product(std::abs(item.productId));
        if (!product)
            continue;
        pricing::PriceItem(item, *product, restaurant, true);
        item.updatedAt = context.now();
        desks.updateItem(item);
    }
}

JsonValue orderJson(const DeskStore& desks, const OrderStore& orders, const OrderRow& order) {
    return recordjson::Order(order, desks.orderItems(order.id), orders.payments(order.id));
}

// The parts of the payment as sent, which must add up to the total; without them the whole
// total is paid by the order's method.
std::vector<PaymentRow> readPayments(const JsonFields& f, const QString& method, Extended total) {
    if (!f.has(u"payments"))
        return {PaymentRow{0, 0, method, total}};
    const JsonValue& list = f.array(u"payments");
    if (list.elements().empty() || list.elements().size() > kMaxPaymentParts)
        f.refuse(u"payments",
                 u"musí mít 1 až "_s + QString::number(kMaxPaymentParts) + u" části"_s);
    std::vector<PaymentRow> parts;
    Extended paid = 0;
    for (const JsonValue& element : list.elements()) {
        const JsonFields part(element, u"platba "_s + QString::number(parts.size() + 1));
        PaymentRow row;
        row.method = oneOf(part, u"method", kPaymentMethods);
        row.amount = part.decimalIn(u"amount", 0, limits::kMaxPrice);
        paid += row.amount;
        parts.push_back(row);
    }
    if (std::abs(paid - total) > 0.005)
        throw RequestError(ErrorCode::PaymentMismatch, u"Platby ("_s + FloatToStr(paid) +
                                                           u" Kč) nedávají celkem "_s +
                                                           FloatToStr(total) + u" Kč"_s);
    return parts;
}

} // namespace

// Pays a desk: its items and discounts become a numbered order and the desk is emptied; a
// desk other than the start-up desk is closed with it. A payment that names the revision the
// waiter saw pays exactly that bill or nothing.
JsonValue HandleCreateOrderByDesk(RequestContext& context) {
    const JsonFields& f = context.fields();
    DeskStore desks(context.database());
    OrderStore orders(context.database());
    DeskRow desk = RequireDesk(desks, f.integer(u"desk_id"), true);
    RequireRevision(context, desks, desk);
    const QString type = oneOf(f, u"order_type", kOrderTypes);
    const QString paymentMethod = oneOf(f, u"payment_method", kPaymentMethods);
    const int createdBy = f.integer(u"created_by");
    const UserRow user = RequireUser(context, createdBy);
    const QString note = f.storedText(u"note", desk.note, limits::kMaxNoteLength);

    std::vector<ItemRow> items = desks.deskItems(desk.id);
    if (items.empty())
        throw RequestError(ErrorCode::DeskEmpty, u"Stůl "_s + desk.name + u" je prázdný"_s);
    if (type == u"TAKEAWAY")
        priceForTakeAway(context, desks, items);
    const std::vector<DiscountRow> discounts = desks.deskDiscounts(desk.id);

    OrderRow order;
    order.number = orders.nextOrderNumber();
    order.deskId = desk.id;
    order.deskName = desk.name;
    order.deskCreatedBy = desk.createdBy;
    order.type = type;
    order.paymentMethod = paymentMethod;
    order.note = note;
    order.createdBy = createdBy;
    order.userName = user.name;
    order.dateTimeLocal = f.dateTime(u"datetime_local", context.now());
    order.createdAt = context.now();
    order.updatedAt = context.now();
    order.total = money::DeskTotal(items, discounts);
    summariseDeskDiscounts(order, discounts, money::GrossAmount(items));
    const std::vector<PaymentRow> payments = readPayments(f, paymentMethod, order.total);
    order.id = orders.insertOrder(order);
    for (PaymentRow payment : payments) {
        payment.orderId = order.id;
        orders.insertPayment(payment);
    }
    desks.moveContentToOrder(desk.id, order.id);

    desk.note.clear();
    if (!desk.startup) {
        desk.orderId = order.id;
        desk.closedAt = context.now();
    }
    CommitDeskChange(context, desks, desk);

    JsonValue result = answer::Ok();
    result.add(u"order"_s, orderJson(desks, orders, order));
    return result;
}

// Cancels an order of the open day with a counter-order of negated items and total, so the
// day's sums net out. Only a manager may; each cancelled item is recorded with that user and
// whether it went back into stock.
JsonValue HandleStornoOrder(RequestContext& context) {
    const JsonFields& f = context.fields();
    DeskStore desks(context.database());
    OrderStore orders(context.database());
    const int orderId = f.integer(u"order_id");
    const int userId = f.integer(u"user_id");
    const bool toWarehouse = f.flag(u"to_warehouse");
    const UserRow user = RequireUser(context, userId);
    if (!user.isManager)
        throw RequestError(ErrorCode::ManagerRequired, u"Objednávku může stornovat jen vedoucí"_s);
    const std::optional<OrderRow> original = orders.order(orderId);
    if (!original)
        throw RequestError(ErrorCode::OrderNotFound, u"Objednávka nebyla nalezena"_s);
    if (original->closureId != 0)
        throw RequestError(ErrorCode::OrderNotCancellable,
                           u"Objednávku z uzavřeného dne nelze stornovat"_s);
    if (original->stornoType != u"NONE")
        throw RequestError(ErrorCode::OrderNotCancellable, u"Objednávku "_s +
                                                               QString::number(original->number) +
                                                               u" nelze stornovat"_s);

    OrderRow counter = *original;
    counter.number = orders.nextOrderNumber();
    counter.dateTimeLocal = context.now();
    counter.createdAt = context.now();
    counter.updatedAt = context.now();
    counter.total = -original->total;
    counter.realDiscount = -original->realDiscount;
    counter.stornoType = kCounterOrder;
    counter.stornoId = original->id;
    // The counter-order is the cancelling manager's, not the cashier's of the original.
    counter.createdBy = userId;
    counter.userName = user.name;
    counter.id = orders.insertOrder(counter);
    for (PaymentRow payment : orders.payments(original->id)) {
        payment.orderId = counter.id;
        payment.amount = -payment.amount;
        orders.insertPayment(payment);
    }
    for (ItemRow item : desks.orderItems(original->id)) {
        StornoRow storno;
        storno.userId = userId;
        storno.productId = item.productId;
        storno.deskId = original->deskId;
        storno.itemId = item.id;
        storno.name = item.name;
        storno.count = item.count;
        storno.price =
            item.price - money::LineDiscount(item.discountType, item.discount, item.price, 1);
        storno.toWarehouse = toWarehouse;
        storno.createdAt = context.now();
        orders.insertStorno(storno);

        item.orderId = counter.id;
        item.count = -item.count;
        item.closedCount = -item.closedCount;
        item.realDiscount = -item.realDiscount;
        item.updatedAt = context.now();
        desks.insertItem(item);
    }
    orders.markCancelled(original->id, kCancelled, counter.id, context.now());
    return answer::Ok();
}

JsonValue HandleListNotClosedOrders(RequestContext& context) {
    DeskStore desks(context.database());
    const OrderStore orders(context.database());
    JsonValue list = JsonValue::array();
    for (const OrderRow& order : orders.orders(0))
        list.append(orderJson(desks, orders, order));
    JsonValue result = answer::Ok();
    result.add(u"orders"_s, std::move(list));
    return result;
}
