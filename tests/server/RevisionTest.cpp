/*
 * Tests desk revisions: a number carried by every answer that shows a desk. Requests such as
 * "CloseDesk", "CreateOrderByDesk" and "TransferItems" may name a revision, and the server uses it
 * to refuse actions based on an older listing. WireTill plays a terminal: it lists a desk, keeps
 * the listed lines and revision, and sends them back with that revision, and sendMerging resends
 * after a stale refusal using the desk the refusal carries. The tests check that every change
 * moves the revision, that stale sends and payments change nothing, that paid lines stay gone and
 * that transfers are whole or nothing. Across all pairs of two tills' actions, no unit may be lost
 * or counted twice.
 */
#include "TerminalJson.h"
#include "TestServer.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every payment is sent with the same local time.
const QString kPaidAt = u"\"datetime_local\":\"2024-05-01 18:30:00\""_s;

QString createDesk(const TestServer& server, const QString& name) {
    return At(server.call(u"CreateDesk"_s, u"\"name\":\""_s + name + u"\",\"created_by\":\"2\""_s),
              u"desk.id"_s);
}

// Builds one JSON pair with a quoted string value, without braces.
QString quoted(const QString& key, const QString& value) {
    return u'"' + key + u"\":\""_s + value + u'"';
}

// A till at the wire: what it last listed of a desk, and the requests it makes naming the
// revision of that listing, as the terminal does.
class WireTill {
public:
    // Registers its own device id, so each till's calls reach the server from a different device.
    WireTill(const TestServer& server, QString device) : fServer(server), fDevice(device) {
        server.registerDevice(device);
    }

    // Every call goes out under this till's device.
    JsonValue call(const QString& method, const QString& pairs) const {
        return fServer.callFrom(fDevice, method, pairs);
    }

    // Replaces what the till knows with the desk's current listing.
    void list(const QString& desk) {
        take(call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, desk)));
    }

    // The content of a listing or of a refusal that carries the desk as it is now.
    void take(const JsonValue& content) {
        // Each listed line is kept as JSON text, so send can return it to the server unchanged, id
        // and counts included.
        fItems.clear();
        for (const JsonValue& item : ElementsAt(content, u"items"_s))
            fItems.push_back(item.toJson());
        fRevision = At(content, u"revision"_s);
    }

    const QString& revision() const { return fRevision; }
    const std::vector<QString>& items() const { return fItems; }
    // Returns the id of the first kept line with that name, or an empty string when none matches.
    QString itemId(const QString& name) const {
        for (const QString& text : fItems) {
            const std::optional<JsonValue> item = JsonValue::parse(text);
            if (item && At(*item, u"name"_s) == name)
                return At(*item, u"id"_s);
        }
        return {};
    }

    // The listed content with a new line, as of the listed revision.
    JsonValue send(const QString& desk, const QString& newLine) const {
        // Sends back every kept line, so the content sent is the listing plus at most one new
        // line, stamped with the listing's revision.
        QStringList items(fItems.begin(), fItems.end());
        if (!newLine.isEmpty())
            items << newLine;
        return call(u"CloseDesk"_s, CloseDeskPairs(desk, items.join(u','), {}, {}) + u',' +
                                        quoted(u"revision"_s, fRevision));
    }

    // A send refused as stale is merged into the desk's current content and sent again.
    JsonValue sendMerging(const QString& desk, const QString& newLine) {
        // A till that has never listed the desk lists it first, so its first send names a
        // revision.
        if (fRevision.isEmpty())
            list(desk);
        // An answer with any code other than 1040, success included, goes straight back to the
        // caller. A 1040 refusal instead replaces the kept lines and revision with the desk it
        // carries, and the next attempt adds the new line again. After ten refusals the test fails
        // and an empty value is returned.
        for (int attempt = 0; attempt < 10; ++attempt) {
            const JsonValue answer = send(desk, newLine);
            if (At(answer, u"error_code"_s) != u"1040"_s)
                return answer;
            take(answer);
        }
        ADD_FAILURE() << "a send still refused after 10 merges";
        return {};
    }

    // The payment names the revision of the last listing, so paying a bill the till saw before a
    // change is refused.
    JsonValue pay(const QString& desk) const {
        return call(
            u"CreateOrderByDesk"_s,
            kPaidAt + u',' + quoted(u"desk_id"_s, desk) +
                uR"(,"order_type":"NORMAL","payment_method":"CASH","note":"","created_by":"2",)"_s +
                quoted(u"revision"_s, fRevision));
    }

    // Cancels one unit of the line, priced at 59, without naming a revision.
    JsonValue cancel(const QString& desk, const QString& itemId) const {
        return call(u"StornoProductInDesk"_s,
                    quoted(u"desk_id"_s, desk) + u',' + quoted(u"order_item_id"_s, itemId) +
                        uR"(,"user_id":"2","count":"1","price":"59","to_warehouse":"0")"_s);
    }

    // Moves one unit of the line to the target, naming only the source desk's revision.
    JsonValue move(const QString& desk, const QString& target, const QString& itemId) const {
        return call(u"TransferItems"_s,
                    quoted(u"desk_id"_s, desk) + u',' + quoted(u"revision"_s, fRevision) + u',' +
                        quoted(u"target_desk_id"_s, target) + uR"(,"items":[{"order_item_id":")"_s +
                        itemId + uR"(","count":"1"}],"user_id":"2")"_s);
    }

private:
    // Held by reference, so the server must outlive the till.
    const TestServer& fServer;
    QString fDevice;
    std::vector<QString> fItems;
    QString fRevision;
};

// A beer line of the given count. Id 0 adds a new line; a listed id names one already on the desk.
QString beer(int count, int id = 0) {
    return ItemJson(id, 1, u"Ležák"_s, u"59"_s, QString::number(count));
}

// One unit of a named product at 49, always sent as a new line.
QString named(const QString& name) {
    return ItemJson(0, 26, name, u"49"_s, u"1"_s);
}

// How many units of the named line the desk holds, and the paid orders of the desk hold.
double unitsOn(const JsonValue& content, const QString& name) {
    // A count may come with a decimal comma, which is turned into a dot before parsing.
    double units = 0;
    for (const JsonValue& item : ElementsAt(content, u"items"_s))
        if (At(item, u"name"_s) == name)
            units += At(item, u"count"_s).replace(u',', u'.').toDouble();
    return units;
}

// Adds up the named line across the not-closed orders of this desk only.
double unitsPaid(const TestServer& server, const QString& desk, const QString& name) {
    double units = 0;
    const JsonValue orders = server.call(u"ListNotClosedOrders"_s);
    for (const JsonValue& order : ElementsAt(orders, u"orders"_s))
        if (At(order, u"desk_id"_s) == desk)
            units += unitsOn(order, name);
    return units;
}

} // namespace

TEST(ServerRevisions, EveryAnswerThatShowsADeskCarriesItsRevisionAndEveryChangeMovesIt) {
    TestServer server;
    server.registerDevice();
    const JsonValue created =
        server.call(u"CreateDesk"_s, uR"("name":"Stůl 6","created_by":"2")"_s);
    const QString desk = At(created, u"desk.id"_s);
    const QString other = createDesk(server, u"Stůl 9"_s);
    QString last = At(created, u"revision"_s);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(At(created, u"desk.revision"_s), last);

    // Takes the revision from the listing, and checks that DeskByID and the desk's entry in Desks
    // report the same one.
    const auto revisionNow = [&] {
        const JsonValue listed = server.call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, desk));
        // A paid desk is closed: only its list still answers.
        const JsonValue byId = server.call(u"DeskByID"_s, quoted(u"id"_s, desk));
        if (At(byId, u"status"_s) == u"true"_s)
            EXPECT_EQ(At(byId, u"revision"_s), At(listed, u"revision"_s));
        const JsonValue desks = server.call(u"Desks"_s);
        for (const JsonValue& entry : ElementsAt(desks, u"desks"_s))
            if (At(entry, u"id"_s) == desk)
                EXPECT_EQ(At(entry, u"revision"_s), At(listed, u"revision"_s));
        return At(listed, u"revision"_s);
    };
    // Each step must succeed and push the revision strictly above the last one, compared as
    // integers. The new value then becomes the base for the next step.
    const auto expectMoved = [&](const JsonValue& answer, const char* step) {
        ASSERT_EQ(At(answer, u"status"_s), u"true"_s)
            << step << ": " << At(answer, u"error_message"_s).toStdString();
        const QString now = revisionNow();
        EXPECT_GT(now.toInt(), last.toInt()) << step;
        last = now;
    };

    const JsonValue closed = server.call(u"CloseDesk"_s, CloseDeskPairs(desk, beer(3), {}, {}));
    expectMoved(closed, "send");
    // The send's own answer already carries the revision the listing shows afterwards.
    EXPECT_EQ(At(closed, u"revision"_s), last);
    const JsonValue listed = server.call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, desk));
    const QString beerId = At(listed, u"items.0.id"_s);
    expectMoved(server.call(u"StornoProductInDesk"_s,
                            quoted(u"desk_id"_s, desk) + u',' + quoted(u"order_item_id"_s, beerId) +
                                uR"(,"user_id":"2","count":"1","price":"59","to_warehouse":"0")"_s),
                "cancel");
    // The move names no revision and is still accepted.
    expectMoved(server.call(u"TransferItems"_s, quoted(u"desk_id"_s, desk) + u',' +
                                                    quoted(u"target_desk_id"_s, other) +
                                                    uR"(,"items":[{"order_item_id":")"_s + beerId +
                                                    uR"(","count":"1"}],"user_id":"2")"_s),
                "move");
    // The payment names no revision either, yet it must move the revision.
    expectMoved(
        server.call(
            u"CreateOrderByDesk"_s,
            kPaidAt + u',' + quoted(u"desk_id"_s, desk) +
                uR"(,"order_type":"NORMAL","payment_method":"CASH","note":"","created_by":"2")"_s),
        "payment");
}

TEST(ServerRevisions, AStaleSendOrPaymentIsRefusedWithTheDeskAsItIsAndChangesNothing) {
    TestServer server;
    server.registerDevice();
    WireTill first(server, u"TILL-A"_s);
    WireTill second(server, u"TILL-B"_s);
    const QString desk = createDesk(server, u"Stůl 4"_s);
    // sendMerging lists the desk first, so the two beers go on as its first content.
    const JsonValue seeded = first.sendMerging(desk, beer(2));
    ASSERT_EQ(At(seeded, u"status"_s), u"true"_s) << seeded.toJson().toStdString();
    first.list(desk);
    second.list(desk);

    // The first till's send matches the revision both tills listed, so it passes and makes the
    // second till's listing stale.
    ASSERT_EQ(At(first.send(desk, named(u"Espresso"_s)), u"status"_s), u"true"_s);
    const JsonValue stale = second.send(desk, named(u"Čaj"_s));
    EXPECT_EQ(At(stale, u"status"_s), u"false"_s);
    EXPECT_EQ(At(stale, u"error_code"_s), u"1040"_s);
    EXPECT_TRUE(At(stale, u"error_message"_s).contains(u"změněn na jiném terminálu"_s));
    // The refusal shows the desk as the other till left it.
    EXPECT_EQ(unitsOn(stale, u"Espresso"_s), 1);
    const JsonValue now = server.call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, desk));
    // The refusal carries the current revision, so a till can resend from it directly.
    EXPECT_EQ(At(stale, u"revision"_s), At(now, u"revision"_s));
    EXPECT_EQ(unitsOn(now, u"Čaj"_s), 0);
    EXPECT_EQ(unitsOn(now, u"Espresso"_s), 1);

    // A payment of the bill the till showed before the espresso: nothing is paid.
    const JsonValue stalePayment = second.pay(desk);
    EXPECT_EQ(At(stalePayment, u"error_code"_s), u"1040"_s);
    // The stale payment created no order and left both beers on the desk.
    EXPECT_EQ(CountAt(server.call(u"ListNotClosedOrders"_s), u"orders"_s), 0u);
    EXPECT_EQ(unitsOn(server.call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, desk)), u"Ležák"_s),
              2);

    // Shown the bill as it is, the waiter pays it whole.
    second.take(stalePayment);
    const JsonValue paid = second.pay(desk);
    ASSERT_EQ(At(paid, u"status"_s), u"true"_s) << At(paid, u"error_message"_s).toStdString();
    EXPECT_EQ(At(paid, u"order.total"_s), u"167"_s); // 2 × 59 + 49
}

TEST(ServerRevisions, APaidOrCancelledLineNeverComesBackWhateverAnOlderTerminalSends) {
    TestServer server;
    server.registerDevice();
    // The start-up desk stays open after a payment.
    ASSERT_EQ(At(server.call(u"CloseDesk"_s, CloseDeskPairs(u"1"_s, beer(2), {}, {})), u"status"_s),
              u"true"_s);
    const JsonValue listed = server.call(u"ListProductsInDesk"_s, uR"("desk_id":"1")"_s);
    // Id of the beer line that the payment below settles.
    const QString paidLine = At(listed, u"items.0.id"_s);
    ASSERT_EQ(At(server.call(u"CreateOrderByDesk"_s,
                             kPaidAt + uR"(,"desk_id":"1","order_type":"NORMAL",)"_s
                                       uR"("payment_method":"CASH","note":"","created_by":"2")"_s),
                 u"status"_s),
              u"true"_s);

    // A terminal that knows nothing of revisions sends the paid line again beside a new one.
    const JsonValue resent = server.call(
        u"CloseDesk"_s,
        CloseDeskPairs(u"1"_s, beer(2, paidLine.toInt()) + u',' + named(u"Espresso"_s), {}, {}));
    // The send is accepted as a whole even though it names a paid line.
    ASSERT_EQ(At(resent, u"status"_s), u"true"_s) << At(resent, u"error_message"_s).toStdString();
    const JsonValue after = server.call(u"ListProductsInDesk"_s, uR"("desk_id":"1")"_s);
    // The paid id is dropped rather than restored, and only the espresso lands on the desk.
    EXPECT_EQ(unitsOn(after, u"Ležák"_s), 0);
    EXPECT_EQ(unitsOn(after, u"Espresso"_s), 1);
    // The espresso got a fresh id, not the paid line's.
    EXPECT_EQ(At(after, u"items.0.id"_s) != paidLine, true);
}

TEST(ServerRevisions, ADeskClosedWithNothingOnItLeavesTheOpenDesksButTheStartUpDeskStays) {
    TestServer server;
    server.registerDevice();
    const QString desk = createDesk(server, u"Stůl 12"_s);
    // Closing a desk with no items removes it from the open desks. The same close of desk 1 leaves
    // that desk open, so exactly one desk, Bar, remains.
    ASSERT_EQ(At(server.call(u"CloseDesk"_s, CloseDeskPairs(desk, {}, {}, {})), u"status"_s),
              u"true"_s);
    ASSERT_EQ(At(server.call(u"CloseDesk"_s, CloseDeskPairs(u"1"_s, {}, {}, {})), u"status"_s),
              u"true"_s);
    const JsonValue desks = server.call(u"Desks"_s);
    ASSERT_EQ(CountAt(desks, u"desks"_s), 1u);
    EXPECT_EQ(At(desks, u"desks.0.name"_s), u"Bar"_s);
    // The name opens a new desk.
    EXPECT_NE(createDesk(server, u"Stůl 12"_s), desk);
}

TEST(ServerTransfer, ItemsMoveBetweenTwoDesksWholeOrNotAtAll) {
    TestServer server;
    server.registerDevice();
    WireTill till(server, u"TILL-A"_s);
    const QString left = createDesk(server, u"Stůl 1"_s);
    const QString right = createDesk(server, u"Stůl 2"_s);
    ASSERT_EQ(At(till.sendMerging(left, beer(3) + u',' + named(u"Espresso"_s)), u"status"_s),
              u"true"_s);
    ASSERT_EQ(At(till.sendMerging(right, beer(1)), u"status"_s), u"true"_s);
    const auto content = [&](const QString& desk) {
        return server.call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, desk));
    };
    // Reads the left desk's revision just before each call, so the left side is never stale and
    // only a given target revision can be. With none given, no target revision is sent.
    const auto transfer = [&](const QString& items, const QString& rightRevision = {}) {
        const QString revision = At(content(left), u"revision"_s);
        return till.call(u"TransferItems"_s,
                         quoted(u"desk_id"_s, left) + u',' + quoted(u"revision"_s, revision) +
                             u',' + quoted(u"target_desk_id"_s, right) +
                             (rightRevision.isEmpty()
                                  ? QString()
                                  : u',' + quoted(u"target_revision"_s, rightRevision)) +
                             u",\"items\":["_s + items + u"],\"user_id\":\"2\""_s);
    };
    // One entry of the items array: a line id and the count to move.
    const auto move = [](const QString& id, const QString& count) -> QString {
        return u"{\"order_item_id\":\""_s + id + u"\",\"count\":\""_s + count + u"\"}"_s;
    };
    till.list(left);
    const QString leftBeer = till.itemId(u"Ležák"_s);
    const QString espresso = till.itemId(u"Espresso"_s);
    till.list(right);
    const QString rightBeer = till.itemId(u"Ležák"_s);

    // Refused whole: a stale side, more than was sent, a line on neither desk, one desk twice.
    struct Refused {
        const char* why;
        QString items;
        QString rightRevision;
        QString code;
    };
    // Only the stale case names a target revision, 0, which the test expects to be stale. The
    // others name none, so each is refused for its items alone. After every refusal both desks
    // still hold their three and one beers.
    const Refused refusals[] = {
        {"stale target", move(leftBeer, u"1"_s), u"0"_s, u"1040"_s},
        {"more than sent", move(leftBeer, u"1"_s) + u',' + move(espresso, u"2"_s), {}, u"1005"_s},
        {"no such line",
         move(leftBeer, u"1"_s) + u",{\"order_item_id\":\"999\",\"count\":\"1\"}"_s,
         {},
         u"1032"_s},
        {"a line twice", move(leftBeer, u"1"_s) + u',' + move(leftBeer, u"1"_s), {}, u"1005"_s},
    };
    for (const Refused& refused : refusals) {
        const JsonValue answer = transfer(refused.items, refused.rightRevision);
        EXPECT_EQ(At(answer, u"error_code"_s), refused.code) << refused.why;
        EXPECT_EQ(unitsOn(content(left), u"Ležák"_s), 3) << refused.why;
        EXPECT_EQ(unitsOn(content(right), u"Ležák"_s), 1) << refused.why;
    }

    // Two beers and the espresso go right, joining the beer there; one beer comes back.
    const JsonValue moved = transfer(move(leftBeer, u"2"_s) + u',' + move(espresso, u"1"_s) + u',' +
                                         move(rightBeer, u"1"_s),
                                     At(content(right), u"revision"_s));
    // Lines from either desk go to the other one. The left desk ends with 3 − 2 + 1 = 2 beers and
    // the right with 1 + 2 − 1 = 2.
    ASSERT_EQ(At(moved, u"status"_s), u"true"_s) << At(moved, u"error_message"_s).toStdString();
    // The answer lists both desks, left then right, each with the revision its listing now shows.
    ASSERT_EQ(CountAt(moved, u"desks"_s), 2u);
    EXPECT_EQ(At(moved, u"desks.0.revision"_s), At(content(left), u"revision"_s));
    EXPECT_EQ(At(moved, u"desks.1.revision"_s), At(content(right), u"revision"_s));
    const JsonValue leftNow = content(left);
    const JsonValue rightNow = content(right);
    EXPECT_EQ(unitsOn(leftNow, u"Ležák"_s), 2);
    EXPECT_EQ(unitsOn(leftNow, u"Espresso"_s), 0);
    EXPECT_EQ(unitsOn(rightNow, u"Ležák"_s), 2);
    EXPECT_EQ(unitsOn(rightNow, u"Espresso"_s), 1);
    // Moved items are sent items on their new desk, not new ones for the kitchen.
    for (const JsonValue& item : ElementsAt(rightNow, u"items"_s))
        EXPECT_EQ(At(item, u"closed_count"_s), At(item, u"count"_s));
    // The move recorded no cancellations.
    EXPECT_EQ(CountAt(server.call(u"SumOrdersToByClose"_s), u"storno_items"_s), 0u);
}

// Each till adds its own line to the desk a hundred times, always from a listing the other
// till may have made stale meanwhile, and sends it again merged when told so.
TEST(ServerRevisions, TwoTillsAHundredListMergeSendRoundsEachLoseNoLine) {
    TestServer server;
    server.registerDevice();
    WireTill first(server, u"TILL-A"_s);
    WireTill second(server, u"TILL-B"_s);
    const QString desk = createDesk(server, u"Stůl 5"_s);
    // Counts the sends in which a till's kept revision changed during sendMerging, which happens
    // only after a refusal and merge.
    int refusals = 0;
    for (int round = 0; round < 100; ++round) {
        // Both tills list before either sends. So in each round the first till's listing is
        // current, and the first send makes the second till's listing stale.
        first.list(desk);
        second.list(desk);
        for (WireTill* till : {&first, &second}) {
            const QString name = (till == &first ? u"A "_s : u"B "_s) + QString::number(round);
            const QString revision = till->revision();
            const JsonValue answer = till->sendMerging(desk, named(name));
            ASSERT_EQ(At(answer, u"status"_s), u"true"_s)
                << At(answer, u"error_message"_s).toStdString();
            // In every round the first till's revision stays unchanged, adding 0. The second till
            // is refused once and takes the new revision, adding 1, so 100 rounds give 100.
            refusals += till->revision() != revision;
        }
    }
    EXPECT_EQ(refusals, 100); // the second till of every round was stale
    const JsonValue content = server.call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, desk));
    // Two lines per round, one from each till, none lost to a merge.
    ASSERT_EQ(CountAt(content, u"items"_s), 200u);
    for (int round = 0; round < 100; ++round)
        for (const QString& till : {u"A "_s, u"B "_s})
            EXPECT_EQ(unitsOn(content, till + QString::number(round)), 1) << round;
}

// Two tills list a desk holding two sent beers; the first acts, then the second acts on what
// it listed, listing again and acting once more when told the desk changed. Whatever the two
// did, every accepted line is on the desk or paid once, and the beers are on the desk, paid,
// moved or cancelled: never two of these, never lost.
enum class TillAction { Send, Pay, Cancel, Move };

// One run: the action of each till, and whether the desk is start-up desk 1 or a newly created
// one.
struct Interleaving {
    TillAction first;
    TillAction second;
    bool startupDesk;
};

class ServerInterleavings : public testing::TestWithParam<Interleaving> {};

TEST_P(ServerInterleavings, NoAcceptedLineIsLostNoPaidLineComesBackNoCancelledUnitIsBilled) {
    const Interleaving& run = GetParam();
    TestServer server;
    server.registerDevice();
    // Each till registers its device here, before any desk is made.
    WireTill tills[] = {WireTill(server, u"TILL-A"_s), WireTill(server, u"TILL-B"_s)};
    const QString desk = run.startupDesk ? u"1"_s : createDesk(server, u"Stůl 3"_s);
    const QString target = createDesk(server, u"Stůl 8"_s);
    tills[0].list(desk);
    // These two sent beers are the units whose fate the checks below account for.
    ASSERT_EQ(At(tills[0].sendMerging(desk, beer(2)), u"status"_s), u"true"_s);
    tills[0].list(desk);
    tills[1].list(desk);

    std::vector<QString> sentNames;
    int payments = 0;
    double cancelled = 0;
    double moved = 0;
    // A till tries its action at most twice, listing the desk again after a refusal. Cancel and
    // move return without a call when the till's listing holds no beer line. A success tallies the
    // espresso name, the payment, the units the cancel answer reports, or one per move, since each
    // move carries one unit.
    const auto act = [&](WireTill& till, TillAction action, const QString& name) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const QString beerId = till.itemId(u"Ležák"_s);
            JsonValue answer;
            switch (action) {
            case TillAction::Send:
                answer = till.send(desk, named(name));
                break;
            case TillAction::Pay:
                answer = till.pay(desk);
                break;
            case TillAction::Cancel:
                if (beerId.isEmpty())
                    return;
                answer = till.cancel(desk, beerId);
                break;
            case TillAction::Move:
                if (beerId.isEmpty())
                    return;
                answer = till.move(desk, target, beerId);
                break;
            }
            if (At(answer, u"status"_s) == u"true"_s) {
                if (action == TillAction::Send)
                    sentNames.push_back(name);
                payments += action == TillAction::Pay;
                if (action == TillAction::Cancel)
                    cancelled += At(answer, u"count"_s).replace(u',', u'.').toDouble();
                moved += action == TillAction::Move;
                return;
            }
            // The desk changed or went: the waiter sees it as it is now and tries again.
            till.list(desk);
        }
    };
    act(tills[0], run.first, u"Espresso A"_s);
    act(tills[1], run.second, u"Espresso B"_s);

    const JsonValue onDesk = server.call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, desk));
    const JsonValue onTarget = server.call(u"ListProductsInDesk"_s, quoted(u"desk_id"_s, target));
    // Each of the two beers must be on the desk, paid, on the target or cancelled, and in exactly
    // one of these places.
    EXPECT_EQ(unitsOn(onDesk, u"Ležák"_s) + unitsPaid(server, desk, u"Ležák"_s) +
                  unitsOn(onTarget, u"Ležák"_s) + cancelled,
              2);
    // Each accepted move took exactly one beer to the target.
    EXPECT_EQ(unitsOn(onTarget, u"Ležák"_s), moved);
    for (const QString& name : {u"Espresso A"_s, u"Espresso B"_s}) {
        const bool accepted = std::count(sentNames.begin(), sentNames.end(), name) > 0;
        // An accepted espresso appears once, on the desk or in a paid order; a refused one appears
        // nowhere.
        EXPECT_EQ(unitsOn(onDesk, name) + unitsPaid(server, desk, name), accepted ? 1 : 0)
            << name.toStdString();
    }
    // One not-closed order per accepted payment.
    EXPECT_EQ(int(CountAt(server.call(u"ListNotClosedOrders"_s), u"orders"_s)), payments);
}

namespace {

// Builds all 2 × 4 × 4 = 32 runs: every pair of actions, on the start-up desk and on a new table.
std::vector<Interleaving> everyInterleaving() {
    const TillAction actions[] = {TillAction::Send, TillAction::Pay, TillAction::Cancel,
                                  TillAction::Move};
    std::vector<Interleaving> runs;
    for (const bool startup : {true, false})
        for (const TillAction first : actions)
            for (const TillAction second : actions)
                runs.push_back({first, second, startup});
    return runs;
}

// Names each run from the enum's positions, so the names array must follow the declaration order
// of TillAction.
std::string runName(const testing::TestParamInfo<Interleaving>& info) {
    const char* names[] = {"Send", "Pay", "Cancel", "Move"};
    return std::string(info.param.startupDesk ? "StartupDesk_" : "Table_") +
           names[int(info.param.first)] + "Then" + names[int(info.param.second)];
}

} // namespace

INSTANTIATE_TEST_SUITE_P(TwoTills, ServerInterleavings, testing::ValuesIn(everyInterleaving()),
                         runName);
