#include "TerminalJson.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString createDesk(const TestServer& server, const QString& name) {
    return At(server.call(u"CreateDesk"_s, u"\"name\":\""_s + name + u"\",\"created_by\":\"2\""_s),
              u"desk.id"_s);
}

} // namespace

// Values that would be stored as Inf, or beyond what a restaurant sells, are refused, and the
// desk and the day's sums stay readable numbers.
TEST(ServerValueLimits, MoneyAndCountsOutsideTheBusinessLimitsAreRefused) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 7"_s);
    struct Case {
        const char16_t* price;
        const char16_t* count;
        const char16_t* discountType;
        const char16_t* discount;
        const char16_t* key; // the key the refusal names
    };
    const Case cases[] = {
        {u"59", u"1e4000", u"", u"0", u"count"}, // finite only as an 80-bit value
        {u"1e308", u"10", u"", u"0", u"price"},  // the product would overflow
        {u"59", u"100001", u"", u"0", u"count"},     {u"10000001", u"1", u"", u"0", u"price"},
        {u"59", u"-1", u"", u"0", u"count"},         {u"-5", u"1", u"", u"0", u"price"},
        {u"59", u"1", u"$", u"1e4000", u"discount"}, {u"59", u"1", u"%", u"101", u"discount"},
    };
    for (const Case& c : cases) {
        const JsonValue answer = server.call(
            u"CloseDesk"_s,
            CloseDeskPairs(desk,
                           ItemJson(0, 1, u"Ležák"_s, QString::fromUtf16(c.price),
                                    QString::fromUtf16(c.count), QString::fromUtf16(c.discountType),
                                    QString::fromUtf16(c.discount)),
                           {}, {}));
        SCOPED_TRACE(QString::fromUtf16(c.count).toStdString() + " " +
                     QString::fromUtf16(c.price).toStdString());
        EXPECT_EQ(At(answer, u"error_code"_s), u"1005"_s);
        EXPECT_TRUE(At(answer, u"error_message"_s).contains(QString::fromUtf16(c.key)));
    }
    const JsonValue deskDiscount = server.call(
        u"CloseDesk"_s, CloseDeskPairs(desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"1"_s),
                                       DiscountJson(0, u"$"_s, u"1e4000"_s), {}));
    EXPECT_EQ(At(deskDiscount, u"error_code"_s), u"1005"_s);
    const JsonValue stock =
        server.call(u"StockTakingValues"_s, uR"("user_id":"1","values":[{"1":"1e4000"}])"_s);
    EXPECT_EQ(At(stock, u"error_code"_s), u"1005"_s);

    // The largest values allowed are kept and summed exactly.
    const JsonValue largest = server.call(
        u"CloseDesk"_s,
        CloseDeskPairs(desk, ItemJson(0, 1, u"Sud"_s, u"10000000"_s, u"100000"_s), {}, {}));
    ASSERT_EQ(At(largest, u"status"_s), u"true"_s);
    EXPECT_EQ(At(largest, u"desk.sum_price"_s), u"1000000000000"_s);
    const JsonValue desks = server.call(u"Desks"_s);
    EXPECT_EQ(At(desks, u"desks.1.sum_price"_s), u"1000000000000"_s);
    const JsonValue sums = server.call(u"SumOrdersToByClose"_s);
    EXPECT_EQ(At(sums, u"sum_not_payed"_s), u"1000000000000"_s);
}

TEST(ServerValueLimits, IdsAreDecimalDigitsOnly) {
    TestServer server;
    server.registerDevice();
    // Desk 16 exists and holds something to pay.
    QString desk;
    for (int i = 2; i <= 16; ++i)
        desk = createDesk(server, u"Stůl "_s + QString::number(i));
    ASSERT_EQ(desk, u"16"_s);
    ASSERT_EQ(
        At(server.call(u"CloseDesk"_s,
                       CloseDeskPairs(desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"1"_s), {}, {})),
           u"status"_s),
        u"true"_s);
    for (const QString& id : {u"0x10"_s, u"$10"_s, u"+16"_s, u"16.0"_s, u"1.6e1"_s, u" 16"_s}) {
        const JsonValue answer = server.call(
            u"CreateOrderByDesk"_s, u"\"desk_id\":\""_s + id +
                                        uR"(","order_type":"NORMAL","payment_method":"CASH",)"
                                        uR"("note":"","created_by":"2")"_s);
        EXPECT_EQ(At(answer, u"error_code"_s), u"1005"_s) << id.toStdString();
    }
    // As a JSON number only plain digits count as well.
    const JsonValue number = server.send(
        uR"({"api_login":"demo","api_app_key":"demo-key","device_id":"TEST-DEVICE","method":"ListProductsInDesk","desk_id":1.6e1})"_s);
    EXPECT_EQ(At(number, u"error_code"_s), u"1005"_s);
    const JsonValue stock =
        server.call(u"StockTakingValues"_s, uR"("user_id":"1","values":[{"0x1":"5"}])"_s);
    EXPECT_EQ(At(stock, u"error_code"_s), u"1005"_s);
    EXPECT_EQ(At(server.call(u"ListProductsInDesk"_s, uR"("desk_id":"16")"_s), u"items.0.count"_s),
              u"1"_s);
}

// A request that cannot be an object is refused as soon as its first byte shows it, not
// after the request time-out (which would answer 1003).
TEST(ServerValueLimits, TextThatIsNoObjectIsRefusedAtOnce) {
    TestServer server({u"--request-timeout"_s, u"60000"_s});
    for (const QByteArray& sent : {QByteArray("\"an open string"), QByteArray("[{\"a\":")}) {
        const JsonValue answer = server.send(QString::fromLatin1(sent));
        EXPECT_EQ(At(answer, u"error_code"_s), u"1001"_s) << sent.toStdString();
    }
}

// Texts have bounds: a desk name too long to keep is refused (cut, two names would open one
// desk), notes are kept to their length, a NUL is refused anywhere, and one line id twice in a
// content is refused rather than half taken.
TEST(ServerValueLimits, TextsHaveBoundsAndLineIdsAreDistinct) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 9"_s);
    ASSERT_EQ(
        At(server.call(u"CloseDesk"_s,
                       CloseDeskPairs(desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s), {}, {})),
           u"status"_s),
        u"true"_s);
    const QString line = At(server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + desk + u'"'),
                            u"items.0.id"_s);
    const QString twice = ItemJson(line.toInt(), 1, u"Ležák"_s, u"59"_s, u"1"_s) + u',' +
                          ItemJson(line.toInt(), 1, u"Ležák"_s, u"59"_s, u"1"_s);
    struct Case {
        const char* name;
        QString method, pairs;
        const char16_t* key; // what the refusal names
    };
    const Case refusals[] = {
        {"a desk name of 256 characters", u"CreateDesk"_s,
         u"\"name\":\""_s + QString(256, u'x') + u"\",\"created_by\":\"2\""_s, u"name"},
        {"a NUL in a desk name", u"CreateDesk"_s, uR"("name":"Stůl\u0000 1","created_by":"2")"_s,
         u"name"},
        {"a NUL in an item's note", u"CloseDesk"_s,
         CloseDeskPairs(
             desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"1"_s, {}, u"0"_s, u"a\\u0000b"_s), {}, {}),
         u"note"},
        {"a NUL in the desk's note", u"CloseDesk"_s,
         CloseDeskPairs(desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"1"_s), {}, u"x\\u0000"_s),
         u"note"},
        {"one line id twice", u"CloseDesk"_s, CloseDeskPairs(desk, twice, {}, {}), u"dvakrát"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        const JsonValue answer = server.call(c.method, c.pairs);
        EXPECT_EQ(At(answer, u"error_code"_s), u"1005"_s);
        EXPECT_TRUE(At(answer, u"error_message"_s).contains(QString::fromUtf16(c.key)))
            << At(answer, u"error_message"_s).toStdString();
    }
    const JsonValue kept = server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + desk + u'"');
    EXPECT_EQ(At(kept, u"items.0.count"_s), u"2"_s) << "nothing refused changed the desk";

    // A 255-character name is a desk of its own; a long note is kept to 1 000 characters.
    const QString longest = QString(255, u'y');
    EXPECT_EQ(
        At(server.call(u"CreateDesk"_s, u"\"name\":\""_s + longest + u"\",\"created_by\":\"2\""_s),
           u"desk.name"_s),
        longest);
    ASSERT_EQ(
        At(server.call(u"CloseDesk"_s,
                       CloseDeskPairs(desk, ItemJson(line.toInt(), 1, u"Ležák"_s, u"59"_s, u"2"_s),
                                      {}, QString(5000, u'n'))),
           u"status"_s),
        u"true"_s);
    const JsonValue desks = server.call(u"Desks"_s);
    for (const JsonValue& open : ElementsAt(desks, u"desks"_s))
        EXPECT_LE(At(open, u"note"_s).size(), 1000);
    EXPECT_EQ(At(server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + desk + u'"'), u"note"_s)
                  .size(),
              1000);
}
