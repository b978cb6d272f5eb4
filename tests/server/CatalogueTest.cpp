/*
 * Checks the demo catalogue, the stock-taking sheet, and the kitchen ticket and timeline calls of
 * a test server against what a terminal accepts. Each test starts its own TestServer and registers
 * the test device before calling it. The kitchen test then stops the server and reads its SQLite
 * file directly, to see how tickets, their sub-items and timeline entries were stored.
 */
#include "TestServer.h"
#include "core/NumberText.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The lower bounds of 8 categories and 60 products keep the demo data large enough for the checks
// below to mean something.
TEST(ServerCatalogue, TheDemoCatalogueReadsAsTheTerminalReadsIt) {
    TestServer server;
    server.registerDevice();
    const JsonValue categories = server.call(u"CategoriesList"_s);
    ASSERT_GE(CountAt(categories, u"categories"_s), 8u);
    // Colours must be exactly six uppercase hex digits, so a lowercase or '#'-prefixed value
    // fails.
    const QRegularExpression rgb(u"^[0-9A-F]{6}$"_s);
    for (const JsonValue& category : ElementsAt(categories, u"categories"_s)) {
        EXPECT_TRUE(rgb.match(At(category, u"color"_s)).hasMatch());
        EXPECT_TRUE(GetStrIsInt(At(category, u"category_id"_s)));
    }

    const JsonValue products = server.call(u"ProductsList"_s);
    ASSERT_GE(CountAt(products, u"products"_s), 60u);
    // Each counter must end above zero. The demo data therefore needs at least one half portion,
    // one item printed automatically on table close, and one product with an EAN.
    int halves = 0, kitchen = 0, withEan = 0;
    for (const JsonValue& product : ElementsAt(products, u"products"_s)) {
        // Whole crowns: the terminal drops prices that are not integer texts.
        EXPECT_TRUE(GetStrIsInt(At(product, u"price_normal"_s)))
            << At(product, u"name"_s).toStdString();
        EXPECT_TRUE(GetStrIsInt(At(product, u"price_reduced"_s)));
        EXPECT_FALSE(At(product, u"vat.normal"_s).isEmpty());
        EXPECT_TRUE(rgb.match(At(product, u"category_color"_s)).hasMatch());
        // The half price only has to parse as a number, unlike the whole prices above, which must
        // be integer texts.
        if (At(product, u"half.enabled"_s) == u"true") {
            ++halves;
            Extended half = 0;
            EXPECT_TRUE(TryStrToFloat(At(product, u"half.price_normal"_s), half));
        }
        kitchen += At(product, u"on_table_close.auto_print"_s) == u"true";
        withEan += !At(product, u"ean"_s).isEmpty();
    }
    EXPECT_GT(halves, 0);
    EXPECT_GT(kitchen, 0);
    EXPECT_GT(withEan, 0);
}

TEST(ServerCatalogue, StockTakingListAndCountedValues) {
    TestServer server;
    server.registerDevice();
    const JsonValue list = server.call(u"StockTakingList"_s);
    ASSERT_GT(CountAt(list, u"data.categories"_s), 0u);
    ASSERT_GT(CountAt(list, u"data.items"_s), 0u);
    // Points into list, which lives to the end of the test. If id 4 appeared twice, the last match
    // would win.
    const JsonValue* becherovka = nullptr;
    for (const JsonValue& item : ElementsAt(list, u"data.items"_s))
        if (At(item, u"id"_s) == u"4")
            becherovka = &item;
    ASSERT_TRUE(becherovka);
    EXPECT_EQ(At(*becherovka, u"taking_recalc"_s), u"1"_s);
    EXPECT_EQ(At(*becherovka, u"category"_s), u"Lihoviny"_s);
    EXPECT_EQ(At(*becherovka, u"real_quantity"_s), u"2,4"_s);

    // Values are sent with decimal commas and read back in the same form: 1,75 is listed as 1,75.
    const JsonValue sent = server.call(u"StockTakingValues"_s,
                                       uR"("user_id":"1","values":[{"4":"1,75"},{"10":"90"}])"_s);
    EXPECT_EQ(At(sent, u"status"_s), u"true"_s);
    const JsonValue after = server.call(u"StockTakingList"_s);
    for (const JsonValue& item : ElementsAt(after, u"data.items"_s)) {
        if (At(item, u"id"_s) == u"4") {
            EXPECT_EQ(At(item, u"real_quantity"_s), u"1,75"_s);
        }
        if (At(item, u"id"_s) == u"10") {
            EXPECT_EQ(At(item, u"real_quantity"_s), u"90"_s);
        }
    }

    // One unknown item refuses the whole sheet; nothing of it is kept.
    const JsonValue refused = server.call(u"StockTakingValues"_s,
                                          uR"("user_id":"1","values":[{"4":"0,5"},{"999":"1"}])"_s);
    // Item 999 is unknown, so the whole sheet fails with 1050, and item 4 must still read 1,75
    // rather than 0,5.
    EXPECT_EQ(At(refused, u"error_code"_s), u"1050"_s);
    const JsonValue unchanged = server.call(u"StockTakingList"_s);
    for (const JsonValue& item : ElementsAt(unchanged, u"data.items"_s)) {
        if (At(item, u"id"_s) == u"4") {
            EXPECT_EQ(At(item, u"real_quantity"_s), u"1,75"_s);
        }
    }
}

TEST(ServerKitchen, TicketsAndTimelineEntriesAreKept) {
    TestServer server;
    server.registerDevice();
    const JsonValue ticket = server.call(
        u"BonPrint"_s,
        uR"("desk_id":"Stůl 3","data":[{"item_type":"2","orig_id":"15","name":"Svíčková","count":"2","is_addon":"0","id_group":"1","subitems":[{"item_type":"2","orig_id":"16","name":"Knedlík navíc","count":"1","is_addon":"1","id_group":"1"}]},{"item_type":"2","orig_id":"17","name":"Kulajda","count":"1,5","is_addon":"0","id_group":"0"}])"_s);
    EXPECT_EQ(At(ticket, u"status"_s), u"true"_s);
    // A count that is not a number rejects the ticket with 1005.
    const JsonValue badTicket = server.call(
        u"BonPrint"_s,
        uR"("desk_id":"Stůl 3","data":[{"item_type":"2","name":"X","count":"mnoho"}])"_s);
    EXPECT_EQ(At(badTicket, u"error_code"_s), u"1005"_s);
    const JsonValue timeline = server.call(
        u"Timeline"_s,
        uR"("data":[{"action":"Zavřen upravený stůl Stůl 3","user_id":"2","created":"2024-05-01 18:00:00"},{"action":"Uživatel odhlášen","user_id":"2","created":"2024-05-01 18:05:00"}])"_s);
    EXPECT_EQ(At(timeline, u"status"_s), u"true"_s);
    // The database file is opened only after the server has stopped.
    ASSERT_TRUE(server.terminate());

    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"kitchen-check"_s);
    db.setDatabaseName(server.databasePath());
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(u"SELECT t.desk_name, i.name, i.count, p.name FROM kitchen_ticket_items i "
                   u"JOIN kitchen_tickets t ON t.id = i.ticket_id "
                   u"LEFT JOIN kitchen_ticket_items p ON p.id = i.parent_id ORDER BY i.id"_s));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' +
                        q.value(2).toString() + u'|' + q.value(3).toString();
        // Rows come in insertion order. The sub-item carries its parent's name through the left
        // join, top-level lines have an empty fourth field, and the count sent as 1,5 is stored as
        // 1.5.
        EXPECT_EQ(rows, (QStringList{u"Stůl 3|Svíčková|2|"_s, u"Stůl 3|Knedlík navíc|1|Svíčková"_s,
                                     u"Stůl 3|Kulajda|1.5|"_s}));
        ASSERT_TRUE(q.exec(u"SELECT action, user_id, device_id FROM timeline ORDER BY id"_s));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), u"Zavřen upravený stůl Stůl 3"_s);
        EXPECT_EQ(q.value(1).toInt(), 2);
        // The device comes from the registered caller, since the timeline entries themselves carry
        // none.
        EXPECT_EQ(q.value(2).toString(), u"TEST-DEVICE"_s);
        EXPECT_TRUE(q.next());
    }
    db.close();
    // The handle is dropped before removeDatabase, because Qt expects the named connection to be
    // out of use when it is removed.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"kitchen-check"_s);
}
