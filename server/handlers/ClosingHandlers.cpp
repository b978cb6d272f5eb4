#include "handlers/ClosingHandlers.h"

#include "handlers/DeskContent.h"
#include "handlers/RecordJson.h"
#include "model/Money.h"
#include "protocol/Answer.h"
#include "protocol/RequestError.h"
#include "storage/DeskStore.h"
#include "storage/OrderStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The sums of the orders, cancellations and removed lines of a closing (0: those not yet in
// one), under the keys the terminals read, with what the open desks still hold.
JsonValue daySums(RequestContext& context, int closureId) {
    const OrderStore orders(context.database());
    Extended cash = 0, card = 0, vouchers = 0, gratis = 0;
    for (const PaymentRow& paid : orders.paymentsByMethod(closureId)) {
        if (paid.method == u"CASH")
            cash += paid.amount;
        else if (paid.method == u"CREDIT_CARD")
            card += paid.amount;
        else if (paid.method == u"TICKET")
            vouchers += paid.amount;
        else if (paid.method == u"ENTERPRISE_ACCOUNT")
            gratis += paid.amount;
    }
    Extended complete = 0, onSite = 0, takeAway = 0;
    int ordersCount = 0;
    for (const OrderRow& order : orders.orders(closureId)) {
        complete += order.total;
        (order.type == u"TAKEAWAY" ? takeAway : onSite) += order.total;
        ++ordersCount;
    }
    Extended notPaid = 0;
    for (const auto& [deskId, open] : DeskStore(context.database()).openDeskPrices())
        notPaid += money::DeskTotal(open.items, open.discounts);
    Extended stornoCount = 0, stornoValue = 0;
    JsonValue stornoItems = JsonValue::array();
    for (const StornoRow& storno : orders.stornos(closureId)) {
        stornoCount += storno.count;
        stornoValue += storno.count * storno.price;
        stornoItems.append(recordjson::Storno(storno));
    }

    // Lines sent to the kitchen and later taken off a desk without a cancellation, beside
    // the cancellations; terminals read only the keys before these.
    Extended removedCount = 0, removedValue = 0;
    JsonValue removedItems = JsonValue::array();
    for (const RemovedLineRow& line : orders.removedLines(closureId)) {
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
    result.add(u"orders_count"_s, answer::Integer(ordersCount));
    result.add(u"sum_removed_count"_s, Decimal(removedCount));
    result.add(u"sum_removed"_s, Decimal(removedValue));
    result.add(u"removed_items"_s, std::move(removedItems));
    return result;
}

} // namespace

JsonValue HandleSumOrdersToByClose(RequestContext& context) {
    return daySums(context, 0);
}

// The day closing: every order, cancellation and removed line not yet in a closing goes into
// a new one, and the answer sums exactly those, so the printed closing is what was closed.
// A terminal set so asks that only a manager may close.
JsonValue HandleCloseNewOrders(RequestContext& context) {
    const JsonFields& f = context.fields();
    const int userId = f.integer(u"user_id");
    const UserRow user = RequireUser(context, userId);
    if (f.flag(u"managers_only") && !user.isManager)
        throw RequestError(ErrorCode::ManagerRequired, u"Uzávěrku může potvrdit jen vedoucí"_s);
    const int closureId = OrderStore(context.database()).closeDay(userId, context.now());
    return daySums(context, closureId);
}
