#include "TerminalJson.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString createDesk(const TestServer& server, const QString& name) {
    return At(server.call(u"CreateDesk"_s, u"\"name\":\""_s + name + u"\",\"created_by\":\"2\""_s),
              u"desk.id"_s);
}

JsonValue listItems(const TestServer& server, const QString& deskId) {
    return server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + deskId + u'"');
}

} // namespace

TEST(ServerDesks, CreateDeskByNameReturnsTheOpenDeskInsteadOfADuplicate) {
    TestServer server;
    server.registerDevice();
    const JsonValue first = server.call(u"CreateDesk"_s, uR"("name":"Stůl 5","created_by":"2")"_s);
    EXPECT_EQ(At(first, u"status"_s), u"true"_s);
    EXPECT_EQ(At(first, u"desk.name"_s), u"Stůl 5"_s);
    EXPECT_EQ(At(first, u"desk.startup"_s), u"false"_s);
    EXPECT_EQ(At(first, u"desk.sum_price"_s), u"0"_s);
    EXPECT_EQ(createDesk(server, u"Stůl 5"_s), At(first, u"desk.id"_s));
    EXPECT_NE(createDesk(server, u"Stůl 15"_s), At(first, u"desk.id"_s));
    // A member of staff's own tab.
    const JsonValue tab =
        server.call(u"CreateDesk"_s, uR"("name":"Petr Svoboda","created_by":"2")"_s);
    EXPECT_EQ(At(tab, u"desk.type"_s), u"employe"_s);

    const JsonValue desks = server.call(u"Desks"_s);
    ASSERT_EQ(CountAt(desks, u"desks"_s), 4u); // start-up desk, Stůl 5, Stůl 15, the tab
    EXPECT_EQ(At(desks, u"desks.0.id"_s), u"1"_s);
    ASSERT_TRUE(Find(desks, u"desks.0.startup"_s));
    EXPECT_EQ(Find(desks, u"desks.0.startup"_s)->kind(), JsonValue::Kind::True);
    EXPECT_EQ(At(server.call(u"DeskStartup"_s, uR"("startup":"1")"_s), u"desk.name"_s), u"Bar"_s);

    const JsonValue empty = server.call(u"CreateDesk"_s, uR"("name":"  ","created_by":"2")"_s);
    EXPECT_EQ(At(empty, u"error_code"_s), u"1005"_s);
    EXPECT_EQ(
        At(server.call(u"DeskByID"_s, uR"("id":"99","items":[],"discounts":[],"user_id":"1")"_s),
           u"error_code"_s),
        u"1007"_s);
}

// A number typed on the keypad and the map's key reach the same table.
TEST(ServerDesks, ATypedNumberIsTheMapsTableOfThatNumberWhenThereIsOne) {
    TestServer server;
    server.registerDevice();
    const QString fromMap = createDesk(server, u"Stůl 7"_s);
    const JsonValue typed = server.call(u"CreateDesk"_s, uR"("name":"7","created_by":"2")"_s);
    EXPECT_EQ(At(typed, u"desk.id"_s), fromMap);
    EXPECT_EQ(At(typed, u"desk.name"_s), u"Stůl 7"_s);
    const struct {
        QString typed, opened;
    } cases[] = {
        {u"9"_s, u"Stůl 9"_s},    // not open yet: opened under the map's name
        {u"1"_s, u"1"_s},         // "Stůl 1" and "Zahrádka 1": the name as typed
        {u"42"_s, u"42"_s},       // not on the map
        {u"Bar 2"_s, u"Bar 2"_s}, // not a number
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(server.call(u"CreateDesk"_s,
                                 u"\"name\":\""_s + c.typed + u"\",\"created_by\":\"2\""_s),
                     u"desk.name"_s),
                  c.opened)
            << c.typed.toStdString();
}

TEST(ServerDesks, CloseDeskReplacesTheContentThatListProductsInDeskThenShows) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 3"_s);
    const JsonValue closed = server.call(
        u"CloseDesk"_s,
        CloseDeskPairs(
            desk,
            ItemJson(0, 1, u"Světlý ležák 12° 0,5 l"_s, u"59"_s, u"2"_s) + u',' +
                ItemJson(0, 36, u"Svíčková na smetaně"_s, u"229"_s, u"1"_s, u"%"_s, u"10"_s),
            DiscountJson(0, u"$"_s, u"20"_s), u"bez cibule \\\"prosím\\\""_s));
    ASSERT_EQ(At(closed, u"status"_s), u"true"_s) << At(closed, u"error_message"_s).toStdString();
    // 118 + 229 − 22,9 = 324,1 → 324; less the desk's 20.
    EXPECT_EQ(At(closed, u"desk.sum_price"_s), u"304"_s);

    const JsonValue content = listItems(server, desk);
    ASSERT_EQ(CountAt(content, u"items"_s), 2u);
    EXPECT_EQ(At(content, u"note"_s), u"bez cibule \"prosím\""_s);
    const QString beerId = At(content, u"items.0.id"_s);
    EXPECT_NE(beerId, u"0"_s);
    EXPECT_NE(At(content, u"items.1.id"_s), beerId);
    EXPECT_EQ(At(content, u"items.0.desk_id"_s), desk);
    EXPECT_EQ(At(content, u"items.0.name"_s), u"Světlý ležák 12° 0,5 l"_s);
    EXPECT_EQ(At(content, u"items.0.closed_count"_s), u"2"_s);
    EXPECT_EQ(At(content, u"items.1.real_discount"_s), u"22,9"_s);
    ASSERT_EQ(CountAt(content, u"discounts"_s), 1u);
    EXPECT_EQ(At(content, u"discounts.0.real_discount"_s), u"20"_s);
    EXPECT_EQ(At(content, u"discounts.0.desk_id"_s), desk);

    // The next close keeps the beer under its id with the new count, drops the main course
    // and the desk discount, and gives the new line an id.
    const JsonValue again = server.call(
        u"CloseDesk"_s,
        CloseDeskPairs(desk,
                       ItemJson(beerId.toInt(), 1, u"Světlý ležák 12° 0,5 l"_s, u"59"_s, u"3"_s) +
                           u',' + ItemJson(0, 20, u"Becherovka 4 cl"_s, u"69"_s, u"1,5"_s),
                       DiscountJson(7, u"%"_s, u"0"_s), {}));
    ASSERT_EQ(At(again, u"status"_s), u"true"_s);
    const JsonValue now = listItems(server, desk);
    ASSERT_EQ(CountAt(now, u"items"_s), 2u);
    EXPECT_EQ(At(now, u"items.0.id"_s), beerId);
    EXPECT_EQ(At(now, u"items.0.count"_s), u"3"_s);
    EXPECT_EQ(At(now, u"items.1.count"_s), u"1,5"_s);
    EXPECT_EQ(At(now, u"items.1.closed_count"_s), u"1,5"_s);
    EXPECT_EQ(CountAt(now, u"discounts"_s), 0u);
    EXPECT_EQ(At(now, u"note"_s), QString());
    // 177 + 103,5 → 280 (ties to even).
    EXPECT_EQ(At(again, u"desk.sum_price"_s), u"280"_s);
}

TEST(ServerDesks, ARefusedCloseDeskLeavesTheDeskAsItWas) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 4"_s);
    ASSERT_EQ(At(server.call(u"CloseDesk"_s,
                             CloseDeskPairs(desk, ItemJson(0, 2, u"Pivo"_s, u"39"_s, u"2"_s), {},
                                            u"první"_s)),
                 u"status"_s),
              u"true"_s);
    struct Case {
        QString pairs;
        const char16_t* code;
    };
    const Case cases[] = {
        {CloseDeskPairs(desk,
                        ItemJson(0, 3, u"Tmavý"_s, u"55"_s, u"1"_s) + u',' +
                            ItemJson(0, 4, u"Polotmavé"_s, u"57"_s, u"abc"_s),
                        {}, u"druhá"_s),
         u"1005"},
        {CloseDeskPairs(desk, ItemJson(0, 3, u"Tmavý"_s, u"55"_s, u"-1"_s), {}, {}), u"1005"},
        {CloseDeskPairs(desk, ItemJson(0, 3, u"Tmavý"_s, u"55"_s, u"1"_s, u"%"_s, u"150"_s), {},
                        {}),
         u"1005"},
        {CloseDeskPairs(desk, ItemJson(0, 3, u"Tmavý"_s, u"55"_s, u"1"_s), u"\"x\""_s, {}),
         u"1001"},
        {uR"("id":")"_s + desk + uR"(","items":{},"discounts":[],"note":"","user_id":"1")"_s,
         u"1005"},
        {CloseDeskPairs(u"999"_s, ItemJson(0, 3, u"Tmavý"_s, u"55"_s, u"1"_s), {}, {}), u"1007"},
    };
    for (const Case& c : cases) {
        const JsonValue answer = server.call(u"CloseDesk"_s, c.pairs);
        EXPECT_EQ(At(answer, u"status"_s), u"false"_s);
        EXPECT_EQ(At(answer, u"error_code"_s), QString::fromUtf16(c.code)) << c.pairs.toStdString();
        EXPECT_FALSE(At(answer, u"error_message"_s).isEmpty());
    }
    const JsonValue content = listItems(server, desk);
    ASSERT_EQ(CountAt(content, u"items"_s), 1u);
    EXPECT_EQ(At(content, u"items.0.name"_s), u"Pivo"_s);
    EXPECT_EQ(At(content, u"note"_s), u"první"_s);
}

// The kitchen ticket is printed from the terminal's bill; the bill after a reload and the
// paid order come from here, so a line's note must survive both.
TEST(ServerDesks, ALinesNoteComesBackWithTheDeskAndGoesIntoTheOrder) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 8"_s);
    ASSERT_EQ(At(server.call(u"CloseDesk"_s,
                             CloseDeskPairs(desk,
                                            ItemJson(0, 36, u"Svíčková"_s, u"229"_s, u"1"_s, {},
                                                     u"0"_s, u"bez knedlíku"_s) +
                                                u',' + ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s),
                                            {}, {})),
                 u"status"_s),
              u"true"_s);
    const JsonValue content = listItems(server, desk);
    ASSERT_EQ(CountAt(content, u"items"_s), 2u);
    EXPECT_EQ(At(content, u"items.0.note"_s), u"bez knedlíku"_s);
    EXPECT_EQ(At(content, u"items.1.note"_s), QString());

    // A later close with a changed note keeps the line and takes the new note.
    const QString lineId = At(content, u"items.0.id"_s);
    ASSERT_EQ(At(server.call(u"CloseDesk"_s,
                             CloseDeskPairs(desk,
                                            ItemJson(lineId.toInt(), 36, u"Svíčková"_s, u"229"_s,
                                                     u"1"_s, {}, u"0"_s, u"malá porce"_s),
                                            {}, {})),
                 u"status"_s),
              u"true"_s);
    const JsonValue changed = listItems(server, desk);
    EXPECT_EQ(At(changed, u"items.0.id"_s), lineId);
    EXPECT_EQ(At(changed, u"items.0.note"_s), u"malá porce"_s);

    const JsonValue paid = server.call(
        u"CreateOrderByDesk"_s, uR"("datetime_local":"2024-05-01 18:30:00","desk_id":")"_s + desk +
                                    uR"(","order_type":"NORMAL","payment_method":"CASH",)"_s
                                    uR"("note":"","created_by":"2")"_s);
    ASSERT_EQ(At(paid, u"status"_s), u"true"_s) << At(paid, u"error_message"_s).toStdString();
    EXPECT_EQ(At(paid, u"order.items.0.note"_s), u"malá porce"_s);
}

// Terminals show every name and note in Windows-1250: a character outside it would reach
// them as "?", so the server refuses it and says which value holds it.
TEST(ServerDesks, NamesAndNotesOutsideTheCodePageAreRefusedByName) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 9"_s);
    struct Case {
        QString method;
        QString pairs;
        QString key;
        QString character; // the answer is in the code page, so the code point names it
    };
    const Case cases[] = {
        {u"CreateDesk"_s, uR"("name":"Stůl ☕","created_by":"2")"_s, u"name"_s, u"U+2615"_s},
        {u"CloseDesk"_s,
         CloseDeskPairs(desk, ItemJson(0, 29, u"Caffè latte"_s, u"65"_s, u"1"_s), {}, {}),
         u"name"_s, u"U+00E8"_s},
        {u"CloseDesk"_s,
         CloseDeskPairs(desk, ItemJson(0, 29, u"Latte"_s, u"65"_s, u"1"_s, {}, u"0"_s, u"s 🍪"_s),
                        {}, {}),
         u"note"_s, u"U+1F36A"_s},
        {u"CloseDesk"_s, CloseDeskPairs(desk, {}, {}, u"señor"_s), u"note"_s, u"U+00F1"_s},
        {u"CreateOrderByDesk"_s,
         uR"("datetime_local":"2024-05-01 18:30:00","desk_id":")"_s + desk +
             uR"(","order_type":"NORMAL","payment_method":"CASH","note":"naïve","created_by":"2")"_s,
         u"note"_s, u"U+00EF"_s},
    };
    for (const Case& c : cases) {
        const JsonValue answer = server.call(c.method, c.pairs);
        const QString message = At(answer, u"error_message"_s);
        EXPECT_EQ(At(answer, u"error_code"_s), u"1005"_s) << c.pairs.toStdString();
        EXPECT_TRUE(message.contains(u'"' + c.key + u'"') && message.contains(c.character) &&
                    message.contains(u"Windows-1250"_s))
            << message.toStdString();
    }
    // Nothing of it was kept; letters the code page has pass.
    EXPECT_EQ(CountAt(listItems(server, desk), u"items"_s), 0u);
    EXPECT_EQ(CountAt(server.call(u"Desks"_s), u"desks"_s), 2u);
    const JsonValue accepted = server.call(
        u"CloseDesk"_s,
        CloseDeskPairs(desk, ItemJson(0, 29, u"Caffé latte"_s, u"65"_s, u"1"_s), {}, u"Grüße"_s));
    EXPECT_EQ(At(accepted, u"status"_s), u"true"_s)
        << At(accepted, u"error_message"_s).toStdString();
    EXPECT_EQ(At(listItems(server, desk), u"items.0.name"_s), u"Caffé latte"_s);
}

TEST(ServerDesks, StornoCancelsNeverMoreThanTheDeskHolds) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 6"_s);
    server.call(u"CloseDesk"_s, CloseDeskPairs(desk,
                                               ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s) + u',' +
                                                   ItemJson(0, 21, u"Slivovice 4 cl"_s, u"80"_s,
                                                            u"3"_s, u"$"_s, u"10"_s),
                                               {}, {}));
    const JsonValue content = listItems(server, desk);
    const QString beer = At(content, u"items.0.id"_s);
    const QString spirit = At(content, u"items.1.id"_s);
    auto storno = [&](const QString& item, const QString& count) {
        return server.call(u"StornoProductInDesk"_s,
                           u"\"desk_id\":\""_s + desk + u"\",\"order_item_id\":\""_s + item +
                               u"\",\"user_id\":\"3\",\"count\":\""_s + count +
                               u"\",\"price\":\"59\",\"to_warehouse\":\"1\""_s);
    };

    EXPECT_EQ(At(storno(spirit, u"0,5"_s), u"count"_s), u"0,5"_s);
    const JsonValue tooMany = storno(beer, u"5"_s);
    EXPECT_EQ(At(tooMany, u"status"_s), u"true"_s);
    EXPECT_EQ(At(tooMany, u"count"_s), u"2"_s);
    const JsonValue after = listItems(server, desk);
    ASSERT_EQ(CountAt(after, u"items"_s), 1u);
    EXPECT_EQ(At(after, u"items.0.count"_s), u"2,5"_s);
    EXPECT_EQ(At(after, u"items.0.closed_count"_s), u"2,5"_s);
    EXPECT_EQ(At(after, u"items.0.real_discount"_s), u"25"_s);

    // The cancelled line is gone: nothing more to cancel.
    EXPECT_EQ(At(storno(beer, u"1"_s), u"error_code"_s), u"1032"_s);
    EXPECT_EQ(At(storno(spirit, u"0"_s), u"error_code"_s), u"1005"_s);

    const JsonValue sums = server.call(u"SumOrdersToByClose"_s);
    ASSERT_EQ(CountAt(sums, u"storno_items"_s), 2u);
    EXPECT_EQ(At(sums, u"storno_items.0.name"_s), u"Slivovice 4 cl"_s);
    EXPECT_EQ(At(sums, u"storno_items.0.price"_s), u"70"_s); // after its discount of 10
    EXPECT_EQ(At(sums, u"storno_items.0.id_user"_s), u"3"_s);
    EXPECT_EQ(At(sums, u"storno_items.0.to_warehouse"_s), u"1"_s);
    EXPECT_EQ(At(sums, u"storno_items.1.count"_s), u"2"_s);
    EXPECT_EQ(At(sums, u"sum_storno_count"_s), u"2,5"_s);
    EXPECT_EQ(At(sums, u"sum_storno"_s), u"153"_s); // 0,5 × 70 + 2 × 59
}
