#include "handlers/OrderHandlers.h"

#include "handlers/DeskContent.h"
#include "handlers/RecordJson.h"
#include "model/Money.h"
#include "model/Pricing.h"
#include "protocol/Answer.h"
#include "protocol/RequestError.h"
#include "storage/CatalogueStore.h"
#include "storage/DeskStore.h"
#include "storage/OrderStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kOrderTypes = {u"NORMAL"_s, u"TAKEAWAY"_s};
const QStringList kPaymentMethods = {u"CASH"_s, u"CREDIT_CARD"_s, u"TICKET"_s,
                                     u"ENTERPRISE_ACCOUNT"_s};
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

JsonValue orderJson(const DeskStore& desks, const OrderRow& order) {
    return recordjson::Order(order, desks.orderItems(order.id));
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
    const QString note = f.storedText(u"note", desk.note);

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
    order.id = orders.insertOrder(order);
    desks.moveContentToOrder(desk.id, order.id);

    desk.note.clear();
    if (!desk.startup) {
        desk.orderId = order.id;
        desk.closedAt = context.now();
    }
    CommitDeskChange(context, desks, desk);

    JsonValue result = answer::Ok();
    result.add(u"order"_s, orderJson(desks, order));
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

JsonValue HandleSumOrdersToByClose(RequestContext& context) {
    Extended cash = 0, card = 0, vouchers = 0, gratis = 0, complete = 0, onSite = 0, takeAway = 0;
    for (const OrderRow& order : OrderStore(context.database()).openOrders()) {
        complete += order.total;
        if (order.paymentMethod == u"CASH")
            cash += order.total;
        else if (order.paymentMethod == u"CREDIT_CARD")
            card += order.total;
        else if (order.paymentMethod == u"TICKET")
            vouchers += order.total;
        else if (order.paymentMethod == u"ENTERPRISE_ACCOUNT")
            gratis += order.total;
        (order.type == u"TAKEAWAY" ? takeAway : onSite) += order.total;
    }
    Extended notPaid = 0;
    for (const auto& [deskId, open] : DeskStore(context.database()).openDeskPrices())
        notPaid += money::DeskTotal(open.items, open.discounts);
    Extended stornoCount = 0, stornoValue = 0;
    JsonValue stornoItems = JsonValue::array();
    for (const StornoRow& storno : OrderStore(context.database()).openStornos()) {
        stornoCount += storno.count;
        stornoValue += storno.count * storno.price;
        stornoItems.append(recordjson::Storno(storno));
    }

    // Lines sent to the kitchen and later taken off a desk without a cancellation, beside
    // the cancellations; terminals read only the keys before these.
    Extended removedCount = 0, removedValue = 0;
    JsonValue removedItems = JsonValue::array();
    for (const RemovedLineRow& line : OrderStore(context.database()).openRemovedLines()) {
        removedCount += line.count;
        removedValue += line.count * line.price;
        removedItems.append(recordjson::RemovedLine(line));
    }

    using answer::Decimal;
    JsonValue result = answer::Ok();
    result.add(u"sum_cash"_s, Decimal(cash));
    result.add(u"sum_credit_card"_s, Decimal(card));
    result.add(u"sum_food_vouchers"_s, Decimal(vouchers));
    result.add(u"sum_complete"_s, Decimal(complete));
    result.add(u"sum_not_payed"_s, Decimal(notPaid));
    result.add(u"sum_gratis"_s, Decimal(gratis));
    result.add(u"sum_delivery_normal"_s, Decimal(onSite));
    result.add(u"sum_delivery_takeaway"_s, Decimal(takeAway));
    result.add(u"sum_storno_count"_s, Decimal(stornoCount));
    result.add(u"sum_storno"_s, Decimal(stornoValue));
    result.add(u"storno_items"_s, std::move(stornoItems));
    result.add(u"sum_removed_count"_s, Decimal(removedCount));
    result.add(u"sum_removed"_s, Decimal(removedValue));
    result.add(u"removed_items"_s, std::move(removedItems));
    return result;
}

// The day closing: every open order, cancellation and removed line goes into a new closing.
JsonValue HandleCloseNewOrders(RequestContext& context) {
    const int userId = context.fields().integer(u"user_id");
    RequireUser(context, userId);
    OrderStore(context.database()).closeDay(userId, context.now());
    return answer::Ok();
}

JsonValue HandleListNotClosedOrders(RequestContext& context) {
    DeskStore desks(context.database());
    JsonValue list = JsonValue::array();
    for (const OrderRow& order : OrderStore(context.database()).openOrders())
        list.append(orderJson(desks, order));
    JsonValue result = answer::Ok();
    result.add(u"orders"_s, std::move(list));
    return result;
}
