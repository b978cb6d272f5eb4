/*
 * End-to-end tests of desk payment and day closing through TestServer calls. fillDesk creates a
 * desk and closes it with items and discounts; pay turns that desk into an order through
 * CreateOrderByDesk, optionally split into parts; stornoPairs builds the arguments for cancelling
 * an order. Answers are read by dotted paths with At and CountAt. The tests cover totals after
 * line and desk discounts, which desks stay listed after payment, the sums a closing reports,
 * manager-only cancellation, take-away VAT and split payments. Each test starts its own server and
 * registers a device before any other call.
 */
#include "TerminalJson.h"
#include "TestServer.h"

#include <gtest/gtest.h>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// A desk of that name with those items and desk discounts; its id.
QString fillDesk(const TestServer& server, const QString& name, const QString& items,
                 const QString& discounts = {}) {
    // User 2 is the one the cancellation test refuses with 1023, so desks made here belong to a
    // non-manager.
    const QString desk =
        At(server.call(u"CreateDesk"_s, u"\"name\":\""_s + name + u"\",\"created_by\":\"2\""_s),
           u"desk.id"_s);
    // CloseDesk stores the items and discounts on the desk with a note; the desk stays open until
    // an order pays it.
    const JsonValue closed =
        server.call(u"CloseDesk"_s, CloseDeskPairs(desk, items, discounts, u"stůl u okna"_s));
    EXPECT_EQ(At(closed, u"status"_s), u"true"_s);
    return desk;
}

// aParts: the "payments" array's elements, when the payment is split.
JsonValue pay(const TestServer& server, const QString& desk, const QString& payment,
              const QString& type = u"NORMAL"_s, const QString& aParts = {}) {
    // Only a null aParts omits the payments key. Any other string, even an empty one, is sent
    // inside brackets, and the split-payment refusals rely on that.
    return server.call(u"CreateOrderByDesk"_s,
                       uR"("datetime_local":"2024-05-01 18:30:00","desk_id":")"_s + desk +
                           uR"(","order_type":")"_s + type + uR"(","payment_method":")"_s +
                           payment + uR"(","note":"stůl u okna","created_by":"2")"_s +
                           (aParts.isNull() ? QString() : u",\"payments\":["_s + aParts + u']'));
}

QString part(const QString& method, const QString& amount) {
    return uR"({"method":")"_s + method + uR"(","amount":")"_s + amount + uR"("})"_s;
}

// to_warehouse defaults to 0; the cancellation test passes 1 and reads it back on each storno
// item.
QString stornoPairs(const QString& order, const QString& user,
                    const QString& toWarehouse = u"0"_s) {
    return u"\"order_id\":\""_s + order + u"\",\"user_id\":\""_s + user +
           u"\",\"to_warehouse\":\""_s + toWarehouse + u'"';
}

} // namespace

TEST(ServerOrders, CreateOrderByDeskTotalsAfterDiscountsAndEmptiesTheDesk) {
    TestServer server;
    server.registerDevice();
    const QString desk =
        fillDesk(server, u"Stůl 2"_s,
                 ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s) + u',' +
                     ItemJson(0, 36, u"Svíčková"_s, u"229"_s, u"1"_s, u"%"_s, u"10"_s),
                 DiscountJson(0, u"%"_s, u"10"_s));
    const JsonValue paid = pay(server, desk, u"CASH"_s);
    ASSERT_EQ(At(paid, u"status"_s), u"true"_s) << At(paid, u"error_message"_s).toStdString();
    // Lines 118 + 229 − 22,9 = 324,1 → 324; the desk's 10 % of the gross 347 is 34,7 → 35.
    EXPECT_EQ(At(paid, u"order.total"_s), u"289"_s);
    EXPECT_EQ(At(paid, u"order.number"_s), u"1"_s);
    EXPECT_EQ(At(paid, u"order.desk_id"_s), desk);
    EXPECT_EQ(At(paid, u"order.desk_name"_s), u"Stůl 2"_s);
    EXPECT_EQ(At(paid, u"order.user_name"_s), u"Petr Svoboda"_s);
    EXPECT_EQ(At(paid, u"order.payment_method"_s), u"CASH"_s);
    EXPECT_EQ(At(paid, u"order.datetime_local"_s), u"2024-05-01 18:30:00"_s);
    EXPECT_EQ(At(paid, u"order.discount_type"_s), u"%"_s);
    // Fractional amounts come back with a decimal comma, here the desk's unrounded 34,7.
    EXPECT_EQ(At(paid, u"order.real_discount"_s), u"34,7"_s);
    // An order not yet taken into a closing has closure 0.
    EXPECT_EQ(At(paid, u"order.id_closure"_s), u"0"_s);
    EXPECT_EQ(At(paid, u"order.storno_type"_s), u"NONE"_s);
    ASSERT_EQ(CountAt(paid, u"order.items"_s), 2u);
    EXPECT_EQ(At(paid, u"order.items.1.order_id"_s), At(paid, u"order.id"_s));
    EXPECT_EQ(At(paid, u"order.items.1.real_discount"_s), u"22,9"_s);

    // The paid desk is closed: it is no longer listed, and its name opens a new desk.
    EXPECT_EQ(
        At(server.call(u"DeskByID"_s, u"\"id\":\""_s + desk +
                                          u"\",\"items\":[],\"discounts\":[],\"user_id\":\"1\""_s),
           u"error_code"_s),
        u"1030"_s);
    EXPECT_EQ(CountAt(server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + desk + u'"'),
                      u"items"_s),
              0u);
    const JsonValue desks = server.call(u"Desks"_s);
    EXPECT_EQ(CountAt(desks, u"desks"_s), 1u);
    // A new desk with the paid desk's name gets a new id.
    EXPECT_NE(
        At(server.call(u"CreateDesk"_s, uR"("name":"Stůl 2","created_by":"2")"_s), u"desk.id"_s),
        desk);
    // A second payment of the paid desk is refused with 1030, the same code DeskByID gave above.
    EXPECT_EQ(At(pay(server, desk, u"CASH"_s), u"error_code"_s), u"1030"_s);
}

TEST(ServerOrders, TheStartupDeskStaysOpenAfterPayment) {
    TestServer server;
    server.registerDevice();
    // Desk 1 is filled without being created first.
    server.call(
        u"CloseDesk"_s,
        CloseDeskPairs(u"1"_s, ItemJson(0, 26, u"Espresso"_s, u"49"_s, u"1"_s), {}, u"bar"_s));
    EXPECT_EQ(At(pay(server, u"1"_s, u"CREDIT_CARD"_s), u"order.total"_s), u"49"_s);
    const JsonValue startup = server.call(u"DeskStartup"_s, uR"("startup":"1")"_s);
    EXPECT_EQ(At(startup, u"desk.id"_s), u"1"_s);
    // After payment its sum is 0, yet it carries no closed flag.
    EXPECT_EQ(At(startup, u"desk.sum_price"_s), u"0"_s);
    EXPECT_FALSE(Find(startup, u"desk.closed"_s));

    struct Case {
        QString pairs;
        const char16_t* code;
    };
    // 1031 for the desk the payment above emptied, 1005 for an unknown payment method, and 1021
    // for an unknown user.
    const Case refusals[] = {
        {uR"("desk_id":"1","order_type":"NORMAL","payment_method":"CASH","note":"","created_by":"2")"_s,
         u"1031"}, // nothing on the desk
        {uR"("desk_id":"1","order_type":"NORMAL","payment_method":"BITCOIN","note":"","created_by":"2")"_s,
         u"1005"},
        {uR"("desk_id":"1","order_type":"NORMAL","payment_method":"CASH","note":"","created_by":"77")"_s,
         u"1021"},
    };
    for (const Case& c : refusals)
        EXPECT_EQ(At(server.call(u"CreateOrderByDesk"_s, c.pairs), u"error_code"_s),
                  QString::fromUtf16(c.code));
}

TEST(ServerOrders, DayClosingSumsCancellationsAndClosing) {
    TestServer server;
    server.registerDevice();
    // A is 5 × 59 = 295 in cash, B is 199 by card as take-away, C is 189 by ticket, D is 2 × 59 =
    // 118 on the enterprise account, and E stays open with 3 × 69.
    pay(server, fillDesk(server, u"A"_s, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"5"_s)), u"CASH"_s);
    const JsonValue card =
        pay(server, fillDesk(server, u"B"_s, ItemJson(0, 42, u"Vepřo"_s, u"199"_s, u"1"_s)),
            u"CREDIT_CARD"_s, u"TAKEAWAY"_s);
    pay(server, fillDesk(server, u"C"_s, ItemJson(0, 38, u"Guláš"_s, u"189"_s, u"1"_s)),
        u"TICKET"_s);
    pay(server, fillDesk(server, u"D"_s, ItemJson(0, 27, u"Cappuccino"_s, u"59"_s, u"2"_s)),
        u"ENTERPRISE_ACCOUNT"_s);
    const QString open =
        fillDesk(server, u"E"_s, ItemJson(0, 20, u"Becherovka"_s, u"69"_s, u"3"_s));
    const QString spirit = At(
        server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + open + u'"'), u"items.0.id"_s);
    // Cancels one of E's three units, leaving 2 × 69 = 138 unpaid and one storno of 69.
    server.call(u"StornoProductInDesk"_s,
                u"\"desk_id\":\""_s + open + u"\",\"order_item_id\":\""_s + spirit +
                    uR"(","user_id":"1","count":"1","price":"69","to_warehouse":"0")"_s);

    const JsonValue sums = server.call(u"SumOrdersToByClose"_s);
    // sum_complete 801 is 295 + 199 + 189 + 118, so the 118 counted as gratis is included. Normal
    // orders add up to 295 + 189 + 118 = 602, against 199 for take-away.
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"sum_cash", u"295"},
        {u"sum_credit_card", u"199"},
        {u"sum_food_vouchers", u"189"},
        {u"sum_complete", u"801"},
        {u"sum_not_payed", u"138"},
        {u"sum_gratis", u"118"},
        {u"sum_delivery_normal", u"602"},
        {u"sum_delivery_takeaway", u"199"},
        {u"sum_storno_count", u"1"},
        {u"sum_storno", u"69"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(At(sums, QString::fromUtf16(key)), QString::fromUtf16(value))
            << QString::fromUtf16(key).toStdString();
    // The keys stand in the order the terminal reads them.
    ASSERT_GE(sums.members().size(), 2u);
    // sum_cash must be the second member, checked by pointer identity with the member Find
    // returns.
    EXPECT_EQ(Find(sums, u"sum_cash"_s), &sums.members()[1].value);
    EXPECT_EQ(CountAt(sums, u"storno_items"_s), 1u);

    // Cancelling the card order nets it out with a counter-order.
    const QString cardId = At(card, u"order.id"_s);
    // Cancelling the same order a second time is refused with 1041.
    EXPECT_EQ(At(server.call(u"StornoOrder"_s, stornoPairs(cardId, u"1"_s)), u"status"_s),
              u"true"_s);
    EXPECT_EQ(At(server.call(u"StornoOrder"_s, stornoPairs(cardId, u"1"_s)), u"error_code"_s),
              u"1041"_s);
    const JsonValue afterStorno = server.call(u"SumOrdersToByClose"_s);
    EXPECT_EQ(At(afterStorno, u"sum_credit_card"_s), u"0"_s);
    // 801 − 199: the counter-order of −199 nets the card order out.
    EXPECT_EQ(At(afterStorno, u"sum_complete"_s), u"602"_s);
    const JsonValue orders = server.call(u"ListNotClosedOrders"_s);
    // The four paid orders plus the counter-order. B at index 1 is marked cancelled, and the
    // counter-order, last in the list, points back to it.
    ASSERT_EQ(CountAt(orders, u"orders"_s), 5u);
    EXPECT_EQ(At(orders, u"orders.1.storno_type"_s), u"CANCELED"_s);
    EXPECT_EQ(At(orders, u"orders.4.storno_type"_s), u"STORNO"_s);
    EXPECT_EQ(At(orders, u"orders.4.storno_id"_s), cardId);
    EXPECT_EQ(At(orders, u"orders.4.total"_s), u"-199"_s);
    EXPECT_EQ(At(orders, u"orders.4.items.0.count"_s), u"-1"_s);

    // An unknown user cannot close. A valid closing then leaves no unclosed orders and zero sums,
    // while E's 138 still counts as unpaid.
    EXPECT_EQ(At(server.call(u"CloseNewOrders"_s, uR"("user_id":"99")"_s), u"error_code"_s),
              u"1021"_s);
    EXPECT_EQ(At(server.call(u"CloseNewOrders"_s, uR"("user_id":"1")"_s), u"status"_s), u"true"_s);
    EXPECT_EQ(CountAt(server.call(u"ListNotClosedOrders"_s), u"orders"_s), 0u);
    const JsonValue closed = server.call(u"SumOrdersToByClose"_s);
    EXPECT_EQ(At(closed, u"sum_complete"_s), u"0"_s);
    EXPECT_EQ(At(closed, u"sum_storno_count"_s), u"0"_s);
    EXPECT_EQ(CountAt(closed, u"storno_items"_s), 0u);
    EXPECT_EQ(At(closed, u"sum_not_payed"_s), u"138"_s); // the open desk is still open
    // Even after the closing, the cancelled order is still refused with 1041.
    EXPECT_EQ(At(server.call(u"StornoOrder"_s, stornoPairs(cardId, u"1"_s)), u"error_code"_s),
              u"1041"_s);
}

TEST(ServerOrders, DesksSumsOnlyWhatEachOpenDeskStillHolds) {
    TestServer server;
    server.registerDevice();
    // The start-up desk stays open after payment: only what came after it counts.
    fillDesk(server, u"Bar"_s, ItemJson(0, 26, u"Espresso"_s, u"49"_s, u"1"_s));
    ASSERT_EQ(At(pay(server, u"1"_s, u"CASH"_s), u"status"_s), u"true"_s);
    // Added after the payment, this 39 is all desk 1 should still hold.
    server.call(u"CloseDesk"_s,
                CloseDeskPairs(u"1"_s, ItemJson(0, 2, u"Ležák 0,3 l"_s, u"39"_s, u"1"_s), {}, {}));
    // Same lines and discounts as the first test, so the same 289.
    fillDesk(server, u"Stůl 1"_s,
             ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s) + u',' +
                 ItemJson(0, 36, u"Svíčková"_s, u"229"_s, u"1"_s, u"%"_s, u"10"_s),
             DiscountJson(0, u"%"_s, u"10"_s));
    // Paid in full, so this desk drops out of the list.
    const QString paid = fillDesk(server, u"Stůl 2"_s, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"5"_s));
    ASSERT_EQ(At(pay(server, paid, u"CASH"_s), u"status"_s), u"true"_s);
    // Closed with nothing on it: no longer an open table.
    fillDesk(server, u"Stůl 3"_s, {});
    // 3 × 49 = 147 less a desk amount of 200 gives 0, not a negative sum.
    fillDesk(server, u"Stůl 4"_s, ItemJson(0, 26, u"Espresso"_s, u"49"_s, u"3"_s),
             DiscountJson(0, u"$"_s, u"200"_s));

    const std::map<QString, QString> expected = {
        {u"Bar"_s, u"39"_s}, {u"Stůl 1"_s, u"289"_s}, {u"Stůl 4"_s, u"0"_s}};
    const JsonValue desks = server.call(u"Desks"_s);
    // Exactly three desks are listed: the paid one and the one closed empty are gone.
    ASSERT_EQ(CountAt(desks, u"desks"_s), expected.size());
    for (const JsonValue& desk : ElementsAt(desks, u"desks"_s)) {
        const QString name = At(desk, u"name"_s);
        ASSERT_TRUE(expected.count(name)) << name.toStdString();
        EXPECT_EQ(At(desk, u"sum_price"_s), expected.at(name)) << name.toStdString();
        // The same sum the desk's own answer gives.
        const JsonValue own = server.call(u"DeskByID"_s, u"\"id\":\""_s + At(desk, u"id"_s) + u'"');
        EXPECT_EQ(At(own, u"desk.sum_price"_s), expected.at(name)) << name.toStdString();
    }
}

TEST(ServerOrders, OnlyAManagerCancelsAnOrderAndEachItemIsRecordedWithUserAndStockFlag) {
    TestServer server;
    server.registerDevice();
    // 2 × 59 + 200 less 10 % of 200 = 298, paid in cash by user 2.
    const JsonValue paid =
        pay(server,
            fillDesk(server, u"Stůl 5"_s,
                     ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s) + u',' +
                         ItemJson(0, 36, u"Svíčková"_s, u"200"_s, u"1"_s, u"%"_s, u"10"_s)),
            u"CASH"_s);
    const QString order = At(paid, u"order.id"_s);
    const auto stornoCount = [&] {
        return CountAt(server.call(u"SumOrdersToByClose"_s), u"storno_items"_s);
    };

    // Refused with nothing changed: a waiter, an unknown user, no user at all.
    const std::pair<QString, const char16_t*> refusals[] = {
        {stornoPairs(order, u"2"_s), u"1023"},
        {stornoPairs(order, u"99"_s), u"1021"},
        {u"\"order_id\":\""_s + order + u'"', u"1005"},
    };
    // Each refusal is checked by code; the two checks after the loop confirm that nothing changed.
    for (const auto& [pairs, code] : refusals)
        EXPECT_EQ(At(server.call(u"StornoOrder"_s, pairs), u"error_code"_s),
                  QString::fromUtf16(code))
            << pairs.toStdString();
    EXPECT_EQ(stornoCount(), 0u);
    EXPECT_EQ(At(server.call(u"SumOrdersToByClose"_s), u"sum_complete"_s), u"298"_s);

    // A manager cancels with to_warehouse 1, which each storno item must then carry.
    ASSERT_EQ(At(server.call(u"StornoOrder"_s, stornoPairs(order, u"1"_s, u"1"_s)), u"status"_s),
              u"true"_s);
    const JsonValue sums = server.call(u"SumOrdersToByClose"_s);
    EXPECT_EQ(At(sums, u"sum_complete"_s), u"0"_s);
    ASSERT_EQ(CountAt(sums, u"storno_items"_s), 2u);
    // Three units are cancelled over two storno items: 2 of product 1 and 1 of product 36.
    EXPECT_EQ(At(sums, u"sum_storno_count"_s), u"3"_s);
    EXPECT_EQ(At(sums, u"sum_storno"_s), u"298"_s); // 2 × 59 + 200 − 10 %
    for (const QString& item : {u"storno_items.0"_s, u"storno_items.1"_s}) {
        EXPECT_EQ(At(sums, item + u".id_user"_s), u"1"_s);
        EXPECT_EQ(At(sums, item + u".to_warehouse"_s), u"1"_s);
    }
    // The counter-order is the cancelling manager's; the original stays the cashier's.
    const JsonValue orders = server.call(u"ListNotClosedOrders"_s);
    EXPECT_EQ(At(orders, u"orders.0.user_name"_s), u"Petr Svoboda"_s);
    EXPECT_EQ(At(orders, u"orders.1.user_name"_s), u"Jana Nováková"_s);
    EXPECT_EQ(At(orders, u"orders.1.created_by"_s), u"1"_s);
}

// The desk holds eat-in prices; a take-away order is stored at each product's take-away price
// and VAT, its line discounts following the new price. A line that is no catalogue product
// keeps its own; an eat-in order keeps what the desk held.
TEST(ServerOrders, ATakeAwayOrderIsStoredAtTakeAwayPricesAndVat) {
    TestServer server;
    server.registerDevice();
    // ItemJson writes is_half as 0, and the replace turns the line into a half only while its text
    // is exactly this pair.
    QString half = ItemJson(0, -36, u"Kulajda"_s, u"45"_s, u"1"_s);
    half.replace(u"\"is_half\":\"0\""_s, u"\"is_half\":\"1\""_s);
    // Product 42 at 199 × 2 less 10 %, the half at 45, and product 0 at 1 × 30.
    const QString lines =
        ItemJson(0, 42, u"Vepřo knedlo zelo"_s, u"199"_s, u"2"_s, u"%"_s, u"10"_s) + u',' + half +
        u',' + ItemJson(0, 0, u"Ostatní"_s, u"1"_s, u"30"_s);

    const JsonValue takeAway =
        pay(server, fillDesk(server, u"S sebou"_s, lines), u"CASH"_s, u"TAKEAWAY"_s);
    ASSERT_EQ(At(takeAway, u"status"_s), u"true"_s);
    // As take-away, both catalogue lines get 10 % VAT while product 0 keeps 21 %. The line
    // discount is taken from the stored price: 10 % of 2 × 199 = 39,8.
    const std::pair<const char16_t*, const char16_t*> stored[] = {
        {u"order.items.0.vat", u"10"},
        {u"order.items.0.vat_type", u"REDUCED2"},
        {u"order.items.0.is_takeaway", u"1"},
        {u"order.items.0.price", u"199"},
        {u"order.items.0.real_discount", u"39,8"},
        {u"order.items.1.vat", u"10"},
        {u"order.items.1.price", u"45"},
        {u"order.items.1.is_half", u"1"},
        {u"order.items.2.vat", u"21"},
        {u"order.items.2.price", u"1"},
        {u"order.total", u"433"}, // 398 − 39,8 + 45 + 30
    };
    for (const auto& [path, value] : stored)
        EXPECT_EQ(At(takeAway, QString::fromUtf16(path)), QString::fromUtf16(value))
            << QString::fromUtf16(path).toStdString();

    // Eaten in, the same lines keep 21 % VAT. With the take-away price equal to the desk's here,
    // the total is the same 433.
    const JsonValue eatIn = pay(server, fillDesk(server, u"Stůl 6"_s, lines), u"CASH"_s);
    EXPECT_EQ(At(eatIn, u"order.items.0.vat"_s), u"21"_s);
    EXPECT_EQ(At(eatIn, u"order.items.0.is_takeaway"_s), u"0"_s);
    EXPECT_EQ(At(eatIn, u"order.total"_s), u"433"_s);
}

// A payment split between methods is stored part by part and counted in each method's sum;
// parts that do not add up to the total pay nothing. A counter-order nets each part out.
TEST(ServerOrders, ASplitPaymentCountsEachPartInItsMethod) {
    TestServer server;
    server.registerDevice();
    const QString desk = fillDesk(server, u"Stůl 7"_s, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s));

    // The desk owes 2 × 59 = 118, so 100 + 17 falls short and gets 1043. An unknown method, a
    // negative part and an empty array get 1005; the negative part is refused even though −100 +
    // 218 makes 118.
    const std::pair<QString, const char16_t*> refusals[] = {
        {part(u"CASH"_s, u"100"_s) + u',' + part(u"CREDIT_CARD"_s, u"17"_s), u"1043"},
        {part(u"CASH"_s, u"100"_s) + u',' + part(u"BITCOIN"_s, u"18"_s), u"1005"},
        {part(u"CASH"_s, u"-100"_s) + u',' + part(u"CREDIT_CARD"_s, u"218"_s), u"1005"},
        {QString(u""_s), u"1005"},
    };
    for (const auto& [parts, code] : refusals)
        EXPECT_EQ(At(pay(server, desk, u"CASH"_s, u"NORMAL"_s, parts), u"error_code"_s),
                  QString::fromUtf16(code))
            << parts.toStdString();
    // None of the refused payments stored an order.
    EXPECT_EQ(CountAt(server.call(u"ListNotClosedOrders"_s), u"orders"_s), 0u);

    // 100 + 18 = 118 is accepted and stored as two parts.
    const JsonValue paid = pay(server, desk, u"CASH"_s, u"NORMAL"_s,
                               part(u"CASH"_s, u"100"_s) + u',' + part(u"CREDIT_CARD"_s, u"18"_s));
    ASSERT_EQ(At(paid, u"status"_s), u"true"_s) << At(paid, u"error_message"_s).toStdString();
    ASSERT_EQ(CountAt(paid, u"order.payments"_s), 2u);
    EXPECT_EQ(At(paid, u"order.payments.0.method"_s), u"CASH"_s);
    EXPECT_EQ(At(paid, u"order.payments.0.amount"_s), u"100"_s);
    EXPECT_EQ(At(paid, u"order.payments.1.method"_s), u"CREDIT_CARD"_s);
    EXPECT_EQ(At(paid, u"order.payments.1.amount"_s), u"18"_s);
    // Without parts the whole total is paid by the order's method.
    const JsonValue whole =
        pay(server, fillDesk(server, u"Stůl 8"_s, ItemJson(0, 26, u"Zelená"_s, u"45"_s, u"1"_s)),
            u"TICKET"_s);
    ASSERT_EQ(CountAt(whole, u"order.payments"_s), 1u);
    EXPECT_EQ(At(whole, u"order.payments.0.amount"_s), u"45"_s);

    // Cash 100 and card 18 come from the split, vouchers 45 from the ticket order, 163 in all.
    JsonValue sums = server.call(u"SumOrdersToByClose"_s);
    EXPECT_EQ(At(sums, u"sum_cash"_s), u"100"_s);
    EXPECT_EQ(At(sums, u"sum_credit_card"_s), u"18"_s);
    EXPECT_EQ(At(sums, u"sum_food_vouchers"_s), u"45"_s);
    EXPECT_EQ(At(sums, u"sum_complete"_s), u"163"_s);

    ASSERT_EQ(At(server.call(u"StornoOrder"_s, stornoPairs(At(paid, u"order.id"_s), u"1"_s)),
                 u"status"_s),
              u"true"_s);
    // The counter-order nets each part out, leaving only the ticket order's 45.
    sums = server.call(u"SumOrdersToByClose"_s);
    EXPECT_EQ(At(sums, u"sum_cash"_s), u"0"_s);
    EXPECT_EQ(At(sums, u"sum_credit_card"_s), u"0"_s);
    EXPECT_EQ(At(sums, u"sum_complete"_s), u"45"_s);
}

// The closing answers the sums of the orders it closed; one paid after it is in the next.
// A closing asked to be a manager's is refused to a waiter, closing nothing.
TEST(ServerOrders, TheClosingAnswersTheSumsOfWhatItClosed) {
    TestServer server;
    server.registerDevice();
    // A is 118 split as 100 in cash and 18 by card; B is 199 by card as take-away.
    pay(server, fillDesk(server, u"A"_s, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s)), u"CASH"_s,
        u"NORMAL"_s, part(u"CASH"_s, u"100"_s) + u',' + part(u"CREDIT_CARD"_s, u"18"_s));
    pay(server, fillDesk(server, u"B"_s, ItemJson(0, 42, u"Vepřo"_s, u"199"_s, u"1"_s)),
        u"CREDIT_CARD"_s, u"TAKEAWAY"_s);

    // managers_only makes user 2 be refused with 1023, and both orders stay unclosed.
    EXPECT_EQ(At(server.call(u"CloseNewOrders"_s, uR"("user_id":"2","managers_only":"1")"_s),
                 u"error_code"_s),
              u"1023"_s);
    EXPECT_EQ(CountAt(server.call(u"ListNotClosedOrders"_s), u"orders"_s), 2u);

    const JsonValue first = server.call(u"CloseNewOrders"_s, uR"("user_id":"2")"_s);
    ASSERT_EQ(At(first, u"status"_s), u"true"_s);
    // Card is 18 + 199 = 217, and the whole 317 splits into 118 normal and 199 take-away.
    const std::pair<const char16_t*, const char16_t*> expected[] = {
        {u"sum_cash", u"100"},
        {u"sum_credit_card", u"217"},
        {u"sum_complete", u"317"},
        {u"sum_delivery_normal", u"118"},
        {u"sum_delivery_takeaway", u"199"},
        {u"orders_count", u"2"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(At(first, QString::fromUtf16(key)), QString::fromUtf16(value))
            << QString::fromUtf16(key).toStdString();

    // Paid after the first closing, so only the next closing counts it.
    pay(server, fillDesk(server, u"C"_s, ItemJson(0, 26, u"Zelená"_s, u"45"_s, u"1"_s)), u"CASH"_s);
    const JsonValue second =
        server.call(u"CloseNewOrders"_s, uR"("user_id":"1","managers_only":"1")"_s);
    EXPECT_EQ(At(second, u"sum_complete"_s), u"45"_s);
    EXPECT_EQ(At(second, u"sum_cash"_s), u"45"_s);
    EXPECT_EQ(At(second, u"orders_count"_s), u"1"_s);
    // A closing with nothing new answers zero sums rather than a refusal.
    const JsonValue empty = server.call(u"CloseNewOrders"_s, uR"("user_id":"1")"_s);
    EXPECT_EQ(At(empty, u"sum_complete"_s), u"0"_s);
    EXPECT_EQ(At(empty, u"orders_count"_s), u"0"_s);
}
