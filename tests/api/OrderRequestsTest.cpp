/*
 * Tests the order and stock requests against canned server answers: paying a desk into an order,
 * the day's sums, listing, cancelling and closing orders, and the stock-taking sheet with its
 * counted values. Each test queues answers with Answer and checks both the parsed Response and the
 * JSON bodies that were sent, read back by call index through Request.
 */
#include "ApiTestSupport.h"
#include "api/ClientRequestOrders.h"
#include "api/ClientRequestStocks.h"
#include "core/DateText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The sum fields with decimal commas, ending on the sum_storno key without its value. Each test
// appends its own value, or cuts the text short with section.
const QString kSums = uR"("sum_cash":"100,5","sum_credit_card":"200","sum_food_vouchers":"0",)"
                      uR"("sum_complete":"300,5","sum_not_payed":"0","sum_gratis":"0",)"
                      uR"("sum_delivery_normal":"250,5","sum_delivery_takeaway":"50",)"
                      uR"("sum_storno_count":"1","sum_storno")"_s;

using OrderRequests = ApiTest;

} // namespace

TEST_F(OrderRequests, PayingADeskGivesTheOrderAndItsItems) {
    // A fixed clock lets datetime_local be compared with Clock::Now().
    Clock::SetFixed(EncodeDate(2025, 3, 7) + EncodeTime(18, 30, 5));
    Answer(
        {uR"({"status":true,"order":{"id":"42","number":"7","items":[)"
         uR"({"id":"1","product_id":"5","count":"1"},{"id":"2","product_id":"6","count":"2"}]}})"_s});
    TClientRequestOrders request;
    ASSERT_TRUE(request.ExecuteCreateByDesk(4, u"NORMAL"_s, u"CASH"_s, u"poznámka \"x\""_s, 7));
    ASSERT_TRUE(request.Response.Order);
    EXPECT_EQ(request.Response.Order->ID, 42);
    ASSERT_TRUE(request.Response.Order->Items);
    ASSERT_EQ(request.Response.Order->Items->size(), 2u);
    ASSERT_TRUE(request.Response.OrderItems);
    ASSERT_EQ(request.Response.OrderItems->size(), 2u);
    // Response.OrderItems and Order->Items hold distinct objects for the same lines; this is
    // checked on the first line.
    EXPECT_NE(static_cast<const void*>(request.Response.OrderItems->at(0).get()),
              static_cast<const void*>(request.Response.Order->Items->at(0).get()));

    const JsonValue sent = Request();
    EXPECT_EQ(Keys(sent),
              kStandardEnvelope + QStringList({u"datetime_local"_s, u"desk_id"_s, u"order_type"_s,
                                               u"payment_method"_s, u"note"_s, u"created_by"_s}));
    EXPECT_EQ(sent.find(u"datetime_local")->text(), DateTimeToISOStr(Clock::Now()));
    // The note's quotes and accented letters come back unchanged in the body.
    EXPECT_EQ(sent.find(u"note")->text(), u"poznámka \"x\""_s);
}

TEST_F(OrderRequests, TheDaysSums) {
    // The first answer has every sum, storno 45 and two storno items, one of them with a null id.
    // The second has only storno items. The third has the sums up to sum_delivery_takeaway and
    // nothing after.
    Answer({u"{\"status\":true,"_s + kSums +
                uR"(:"45","storno_items":[{"id":"1","name":"Pivo"},{"id":null}]})",
            uR"({"status":true,"storno_items":[{"id":"3"}]})"_s,
            u"{\"status\":true,"_s + kSums.section(u",\"sum_storno_count\""_s, 0, 0) + u'}'});
    TClientRequestOrders request;
    ASSERT_TRUE(request.ExecuteSumOrdersToByClose());
    EXPECT_EQ(request.Response.SumCash, 100.5L);
    EXPECT_EQ(request.Response.SumComplete, 300.5L);
    EXPECT_EQ(request.Response.SumDeliveryTakeAway, 50);
    EXPECT_EQ(request.Response.SumStorno, 45);
    ASSERT_TRUE(request.Response.StornoItems);
    // The storno item with a null id is left out, so the count is 1.
    EXPECT_EQ(request.Response.StornoItems->size(), 1u);

    TClientRequestOrders noCash;
    ASSERT_TRUE(noCash.ExecuteSumOrdersToByClose());
    // Missing sums read as 0, and the call still succeeds as long as the storno items are there.
    EXPECT_EQ(noCash.Response.SumCash, 0);
    EXPECT_EQ(noCash.Response.SumStorno, 0);
    EXPECT_EQ(noCash.Response.StornoItems->size(), 1u);

    TClientRequestOrders partial;
    // With the sums present but the storno fields and items missing, the call fails with a bare
    // "Unknown error".
    EXPECT_FALSE(partial.ExecuteSumOrdersToByClose());
    EXPECT_EQ(partial.Response.ErrorMessage, u"Unknown error"_s);
    // The sums request carries only the standard envelope.
    EXPECT_EQ(Keys(Request(0)), kStandardEnvelope);
}

TEST_F(OrderRequests, ListingCancellingAndClosing) {
    Answer({uR"({"status":true,"orders":[{"id":"1"},{"id":null},{"id":"3"}]})"_s,
            uR"({"status":true})"_s, uR"({"status":true})"_s});
    TClientRequestOrders request;
    // Done is cleared by hand to show that ExecuteListNotClosed sets it again.
    request.Response.Done = false; // the call sets it once it has ended
    ASSERT_TRUE(request.ExecuteListNotClosed());
    EXPECT_TRUE(request.Response.Done);
    ASSERT_TRUE(request.Response.Orders);
    // The order with a null id is skipped, so two remain and the second is id 3.
    ASSERT_EQ(request.Response.Orders->size(), 2u);
    EXPECT_EQ(request.Response.Orders->at(1)->ID, 3);

    ASSERT_TRUE(request.ExecuteStornoOrder(42, 5, true));
    // A storno answer has no orders, so the list from the previous call is cleared.
    EXPECT_FALSE(request.Response.Orders);
    ASSERT_TRUE(request.ExecuteCloseNewOrders(7));

    const JsonValue storno = Request(1);
    EXPECT_EQ(Keys(storno),
              kStandardEnvelope + QStringList({u"order_id"_s, u"user_id"_s, u"to_warehouse"_s}));
    EXPECT_EQ(storno.find(u"method")->text(), u"StornoOrder"_s);
    EXPECT_EQ(storno.find(u"order_id")->text(), u"42"_s);
    EXPECT_EQ(storno.find(u"user_id")->text(), u"5"_s);
    EXPECT_EQ(storno.find(u"to_warehouse")->text(), u"1"_s);
    // ExecuteCloseNewOrders(7) sends its argument as user_id.
    EXPECT_EQ(Request(2).find(u"user_id")->text(), u"7"_s);

    // With no server at this address the call fails, yet Done is still set.
    ClientAPI().SetServerIP(u"127.0.0.32"_s);
    request.Response.Done = false;
    EXPECT_FALSE(request.ExecuteListNotClosed());
    EXPECT_TRUE(request.Response.Done);
}

TEST_F(OrderRequests, StockTakingSheetAndCountedValues) {
    Answer({uR"({"status":true,"data":{"categories":[{"id":"1","name":"Sklad"}],)"
            uR"("items":[{"id":"5","name":"Rum"},{"id":"6","name":"Gin"}]}})"_s,
            uR"({"status":true})"_s, uR"({"status":true})"_s});
    TClientRequestStocks request;
    ASSERT_TRUE(request.ExecuteStockTaking());
    ASSERT_TRUE(request.Response.Categories);
    EXPECT_EQ(request.Response.Categories->size(), 1u);
    ASSERT_TRUE(request.Response.Products);
    EXPECT_EQ(request.Response.Products->size(), 2u);

    ASSERT_TRUE(request.ExecuteStockTaking());
    // The second answer has no data, so both lists from the first call are cleared.
    EXPECT_FALSE(request.Response.Categories);
    EXPECT_FALSE(request.Response.Products);

    ASSERT_TRUE(request.ExecuteSend(7, {u"10"_s, QString(), u"abc"_s, u"2,5"_s}));
    const JsonValue sent = Request(2);
    EXPECT_EQ(Keys(sent), kStandardEnvelope + QStringList({u"user_id"_s, u"values"_s}));
    EXPECT_EQ(sent.find(u"method")->text(), u"StockTakingValues"_s);
    // Empty and non-numeric values are skipped. Each kept value becomes an object keyed by its
    // index in the input list, here 0 and 3.
    EXPECT_EQ(sent.find(u"values")->toJson(), uR"([{"0":"10"},{"3":"2,5"}])"_s);
}
