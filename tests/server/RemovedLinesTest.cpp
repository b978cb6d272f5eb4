/*
 * Exercises how the server records lines taken off a desk. Each test registers a device, opens a
 * desk with createDesk and sends whole desk contents with closeDesk. It reads line ids back from
 * "ListProductsInDesk" so that later sends can name lines already on the desk. The effects are
 * then read from the totals and lists of "SumOrdersToByClose", or from the desk's own listing.
 */
#include "TerminalJson.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Opens a desk under the given name and returns the id read from "desk.id" of the answer.
QString createDesk(const TestServer& server, const QString& name) {
    return At(server.call(u"CreateDesk"_s, u"\"name\":\""_s + name + u"\",\"created_by\":\"2\""_s),
              u"desk.id"_s);
}

// Sends the given items as the full content of the desk, with the other parts of CloseDeskPairs
// left empty.
JsonValue closeDesk(const TestServer& server, const QString& desk, const QString& items) {
    return server.call(u"CloseDesk"_s, CloseDeskPairs(desk, items, {}, {}));
}

} // namespace

// "CloseDesk" replaces the whole content; what it takes away from lines the kitchen already
// has is kept with who did it and reported beside the cancellations.
TEST(ServerRemovedLines, SentLinesReducedOrRemovedByCloseDeskAreRecorded) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 6"_s);
    const JsonValue first =
        closeDesk(server, desk,
                  ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"3"_s) + u',' +
                      ItemJson(0, 26, u"Espresso"_s, u"50"_s, u"1"_s, u"%"_s, u"10"_s) + u',' +
                      ItemJson(0, 30, u"Čaj"_s, u"35"_s, u"1"_s));
    ASSERT_EQ(At(first, u"status"_s), u"true"_s);
    const JsonValue content =
        server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + desk + u'"');
    // Ids are read by position in the order the lines were sent: beer first, tea third. The
    // espresso's id is not needed because the next send drops it.
    const int beer = At(content, u"items.0.id"_s).toInt();
    const int tea = At(content, u"items.2.id"_s).toInt();

    // The beer down by two, the espresso gone, the tea up by one, a new line added.
    ASSERT_EQ(At(closeDesk(server, desk,
                           ItemJson(beer, 1, u"Ležák"_s, u"59"_s, u"1"_s) + u',' +
                               ItemJson(tea, 30, u"Čaj"_s, u"35"_s, u"2"_s) + u',' +
                               ItemJson(0, 2, u"Ležák 0,3 l"_s, u"39"_s, u"1"_s)),
                 u"status"_s),
              u"true"_s);
    // The third listed line is the new small beer. Its id lets the last send name it as a line
    // already on the desk instead of adding it again.
    const int small =
        At(server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + desk + u'"'), u"items.2.id"_s)
            .toInt();
    // A cancellation is not a removal: the line closed afterwards with its new count adds
    // nothing.
    server.call(u"StornoProductInDesk"_s,
                u"\"desk_id\":\""_s + desk + u"\",\"order_item_id\":\""_s + QString::number(tea) +
                    uR"(","user_id":"1","count":"1","price":"35","to_warehouse":"0")"_s);
    // The tea goes back to one after the cancellation, so its drop is covered by the cancelled
    // unit and records no removal. The beer and the small beer are resent unchanged.
    closeDesk(server, desk,
              ItemJson(beer, 1, u"Ležák"_s, u"59"_s, u"1"_s) + u',' +
                  ItemJson(tea, 30, u"Čaj"_s, u"35"_s, u"1"_s) + u',' +
                  ItemJson(small, 2, u"Ležák 0,3 l"_s, u"39"_s, u"1"_s));

    const JsonValue sums = server.call(u"SumOrdersToByClose"_s);
    EXPECT_EQ(At(sums, u"sum_storno_count"_s), u"1"_s);
    // Three removed units: two beers from the cut of three to one, plus the one espresso. The tea,
    // raised from one to two and then cancelled back, adds none.
    EXPECT_EQ(At(sums, u"sum_removed_count"_s), u"3"_s);
    EXPECT_EQ(At(sums, u"sum_removed"_s), u"163"_s); // 2 × 59 + 45
    ASSERT_EQ(CountAt(sums, u"removed_items"_s), 2u);
    EXPECT_EQ(At(sums, u"removed_items.0.name"_s), u"Ležák"_s);
    EXPECT_EQ(At(sums, u"removed_items.0.count"_s), u"2"_s);
    EXPECT_EQ(At(sums, u"removed_items.0.desk_id"_s), desk);
    EXPECT_EQ(At(sums, u"removed_items.0.id_user"_s), u"1"_s);
    EXPECT_EQ(At(sums, u"removed_items.0.device_id"_s), u"TEST-DEVICE"_s);
    EXPECT_FALSE(At(sums, u"removed_items.0.created_at"_s).isEmpty());
    EXPECT_EQ(At(sums, u"removed_items.1.name"_s), u"Espresso"_s);
    // The espresso is recorded at its discounted price: 50 less 10 % is 45.
    EXPECT_EQ(At(sums, u"removed_items.1.price"_s), u"45"_s);
    // The keys terminals read keep their order in front.
    EXPECT_EQ(sums.members()[11].key, u"storno_items"_s);

    // Closing the new orders clears the removal records, so the totals read afterwards are zero
    // and the list is empty.
    ASSERT_EQ(At(server.call(u"CloseNewOrders"_s, uR"("user_id":"1")"_s), u"status"_s), u"true"_s);
    const JsonValue closed = server.call(u"SumOrdersToByClose"_s);
    EXPECT_EQ(At(closed, u"sum_removed_count"_s), u"0"_s);
    EXPECT_EQ(CountAt(closed, u"removed_items"_s), 0u);
}

// The limit applies to items and to discounts alike, and 2001 of either is refused under the same
// code. 2000 beers at 59 are accepted and sum to 2000 × 59 = 118000.
TEST(ServerRemovedLines, ADeskHoldsAtMostTwoThousandLines) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 9"_s);
    // Builds count identical one-beer new lines joined by commas.
    auto lines = [](int count) {
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"1"_s);
        return items.join(u',');
    };
    const JsonValue tooMany = closeDesk(server, desk, lines(2001));
    EXPECT_EQ(At(tooMany, u"error_code"_s), u"1033"_s);
    EXPECT_TRUE(At(tooMany, u"error_message"_s).contains(u"2000"_s));
    const JsonValue discounts = server.call(
        u"CloseDesk"_s,
        CloseDeskPairs(desk, {}, QStringList(2001, DiscountJson(0, u"$"_s, u"1"_s)).join(u','),
                       {}));
    EXPECT_EQ(At(discounts, u"error_code"_s), u"1033"_s);
    const JsonValue full = closeDesk(server, desk, lines(2000));
    ASSERT_EQ(At(full, u"status"_s), u"true"_s);
    EXPECT_EQ(At(full, u"desk.sum_price"_s), u"118000"_s);
}

// Part of a sent line split off for a discount is still on the desk: no removal. A removal, a
// discount on a line or on the desk, names a user who exists, or nothing changes.
TEST(ServerRemovedLines, SplitsAreNoRemovalsAndEveryRemovalOrDiscountNamesAUser) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 8"_s);
    ASSERT_EQ(At(closeDesk(server, desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"3"_s)), u"status"_s),
              u"true"_s);
    const int beer =
        At(server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + desk + u'"'), u"items.0.id"_s)
            .toInt();
    // Raising closed_count to 1 makes this line a sent unit split off the listed beer, with a 10 %
    // discount. With the beer cut from 3 to 2, the desk still holds three sent units, so no
    // removal is recorded.
    QString split = ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"1"_s, u"%"_s, u"10"_s);
    split.replace(u"\"closed_count\":\"0\""_s, u"\"closed_count\":\"1\""_s);
    ASSERT_EQ(
        At(closeDesk(server, desk, ItemJson(beer, 1, u"Ležák"_s, u"59"_s, u"2"_s) + u',' + split),
           u"status"_s),
        u"true"_s);
    EXPECT_EQ(At(server.call(u"SumOrdersToByClose"_s), u"sum_removed_count"_s), u"0"_s);

    // Each of the three variants below swaps one user field for 99, which the test expects to name
    // no user. The three fields are the discount author on a line, the user of a send that cuts
    // the beer to one, and the author of a desk discount.
    QString strangerDiscount = ItemJson(beer, 1, u"Ležák"_s, u"59"_s, u"2"_s, u"$"_s, u"5"_s);
    strangerDiscount.replace(u"\"discount_crated_by\":\"1\""_s, u"\"discount_crated_by\":\"99\""_s);
    QString removedByStranger =
        CloseDeskPairs(desk, ItemJson(beer, 1, u"Ležák"_s, u"59"_s, u"1"_s), {}, {});
    removedByStranger.replace(u"\"user_id\":\"1\""_s, u"\"user_id\":\"99\""_s);
    QString deskDiscountByStranger = DiscountJson(0, u"$"_s, u"20"_s);
    deskDiscountByStranger.replace(u"\"created_by\":\"1\""_s, u"\"created_by\":\"99\""_s);
    const QString refusals[] = {
        removedByStranger,
        CloseDeskPairs(desk, strangerDiscount, {}, {}),
        CloseDeskPairs(desk, ItemJson(beer, 1, u"Ležák"_s, u"59"_s, u"2"_s), deskDiscountByStranger,
                       {}),
    };
    for (const QString& pairs : refusals)
        EXPECT_EQ(At(server.call(u"CloseDesk"_s, pairs), u"error_code"_s), u"1021"_s)
            << pairs.toStdString();
    // The refused sends left the desk as the split made it: two lines, with the beer still at two
    // and carrying no discount.
    const JsonValue content =
        server.call(u"ListProductsInDesk"_s, u"\"desk_id\":\""_s + desk + u'"');
    EXPECT_EQ(CountAt(content, u"items"_s), 2u);
    EXPECT_EQ(At(content, u"items.0.count"_s), u"2"_s);
    EXPECT_EQ(At(content, u"items.0.discount_type"_s), QString());
    EXPECT_EQ(At(server.call(u"SumOrdersToByClose"_s), u"sum_removed_count"_s), u"0"_s);
}
