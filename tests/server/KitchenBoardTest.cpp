/*
 * Runs KitchenBoard directly over a database file in a temporary directory. send hands a desk's
 * items to accept with a router that sends products below 100 to the kitchen and the rest to the
 * bar. act applies one action as the kitchen station and returns the refusal text, while shown,
 * screen, ticket and field read a station's snapshot back. Each helper builds a new KitchenBoard
 * at the time it is given, so one call sees another's effect only through fDatabase. The last test
 * reads the numbered events straight from DisplayStore.
 */
#include "kitchen/KitchenBoard.h"

#include "storage/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using Action = KitchenBoard::Action;

// The board without the network: what each station's displays are sent, read back from the
// snapshot and the numbered events.
namespace {

// Every helper defaults to this moment, so calls made without a time all happen at the same
// instant.
constexpr TDateTime kStart = 46000.5;

// Seconds are divided by 86400 to get a fraction of a day, so after(3600) is kStart + 1/24.
TDateTime after(double seconds) {
    return kStart + seconds / 86400;
}

// The name is built from the product id, so product 3 gets the name ending in 3 that the first
// test expects. addon and course keep SentItem's own values unless the caller sets them.
SentItem item(int productId, Extended count, const QString& note = {}, bool half = false) {
    SentItem sent;
    sent.productId = productId;
    sent.name = u"Výrobek %1"_s.arg(productId);
    sent.note = note;
    sent.half = half;
    sent.count = count;
    return sent;
}

class KitchenBoardTest : public ::testing::Test {
protected:
    // Declared before fDatabase because members are built in declaration order: the directory must
    // exist before the database file is opened inside it.
    QTemporaryDir fDir;
    std::unique_ptr<Database> fDatabase =
        std::make_unique<Database>(fDir.filePath(u"board.sqlite"_s));

    // Products under 100 are cooked, the others poured at the bar.
    QStringList send(const std::vector<SentItem>& items, TDateTime now = kStart,
                     const QString& desk = u"Stůl 12"_s) {
        KitchenBoard board(*fDatabase, now);
        // accept returns one station name per sent item, in the order sent, as the first test
        // checks.
        return board.accept({desk, u"Tomáš"_s, u"TILL-1"_s}, items, [](int productId) {
            return productId < 100 ? u"kitchen"_s : u"bar"_s;
        });
    }

    // The refusal's text, empty when the board did it.
    QString act(Action action, int ticket, int item = 0, TDateTime now = kStart) {
        // Any BoardError becomes its message and success gives an empty string, so a step can
        // expect either outcome with one comparison.
        try {
            KitchenBoard(*fDatabase, now).act(action, u"kitchen"_s, ticket, item);
            return {};
        } catch (const BoardError& e) {
            return e.message();
        }
    }

    JsonValue shown(const QString& station, TDateTime now = kStart) const {
        return KitchenBoard(*fDatabase, now).snapshot(station);
    }

    // "number:table" of each ticket on the screen, " (hotový)" when in the recall list.
    QStringList screen(const QString& station, TDateTime now = kStart) const {
        QStringList result;
        const JsonValue snapshot = shown(station, now);
        // A null bumped means the ticket is on the live screen; any other value puts it in the
        // recall list and adds the suffix.
        for (const JsonValue& t : snapshot.find(u"tickets")->elements())
            result << t.find(u"number")->text() + u':' + t.find(u"table")->text() +
                          (t.find(u"bumped")->isNull() ? QString() : u" (hotový)"_s);
        return result;
    }

    JsonValue ticket(const QString& station, int index, TDateTime now = kStart) const {
        // The index follows the snapshot's order, which the first test shows to be by ticket
        // number.
        return shown(station, now).find(u"tickets")->elements()[index];
    }

    // Every value is read as text, so numbers and booleans are compared as strings such as 2 or
    // true.
    static QString field(const JsonValue& ticket, int item, QStringView key) {
        return ticket.find(u"items")->elements()[item].find(key)->text();
    }
    static int id(const JsonValue& value) { return value.find(u"id")->text().toInt(); }
};

TEST_F(KitchenBoardTest, ASendBecomesOneTicketPerStationNumberedByTheStation) {
    SentItem addon = item(7, 1);
    addon.addon = true;
    SentItem secondCourse = item(3, 2, u"bez cibule"_s, true);
    secondCourse.course = 2;
    // Products 5, 7 and 3 are below 100 and go to the kitchen, while 150 goes to the bar, so the
    // kitchen ticket gets three lines and the bar ticket one.
    EXPECT_EQ(send({item(5, 2), addon, item(150, 3), secondCourse}),
              (QStringList{u"kitchen"_s, u"kitchen"_s, u"bar"_s, u"kitchen"_s}));
    // A minute later another desk sends. The kitchen numbers that ticket 2, while the bar, which
    // was sent nothing, keeps only its ticket 1.
    send({item(6, 1)}, after(60), u"Stůl 3"_s);

    EXPECT_EQ(screen(u"kitchen"_s), (QStringList{u"1:Stůl 12"_s, u"2:Stůl 3"_s}));
    EXPECT_EQ(screen(u"bar"_s), (QStringList{u"1:Stůl 12"_s}));
    const JsonValue kitchen = ticket(u"kitchen"_s, 0);
    EXPECT_EQ(kitchen.find(u"waiter")->text(), u"Tomáš"_s);
    ASSERT_EQ(kitchen.find(u"items")->elements().size(), 3u);
    EXPECT_EQ(field(kitchen, 0, u"count"), u"2"_s);
    EXPECT_EQ(field(kitchen, 1, u"addon"), u"true"_s);
    EXPECT_EQ(field(kitchen, 2, u"name"), u"Výrobek 3"_s);
    EXPECT_EQ(field(kitchen, 2, u"note"), u"bez cibule"_s);
    EXPECT_EQ(field(kitchen, 2, u"half"), u"true"_s);
    EXPECT_EQ(field(kitchen, 2, u"course"), u"2"_s);
    // Each station counts its own changes.
    EXPECT_EQ(shown(u"kitchen"_s).find(u"seq")->text(), u"2"_s);
    EXPECT_EQ(shown(u"bar"_s).find(u"seq")->text(), u"1"_s);
}

TEST_F(KitchenBoardTest, ABumpIsUndoneForAFewSecondsAndRecalledWithinTheHour) {
    send({item(5, 1)});
    const int t = id(ticket(u"kitchen"_s, 0));
    struct Step {
        Action action;
        double at; // seconds after the send
        QString refusal;
        QStringList screen;
    };
    // The times pin the windows. An undo 9 s after the bump at 2 s works, but one 11 s after the
    // bump at 20 s is refused. A recall 3580 s after that bump works, while one 3700 s after the
    // bump at 3700 s is refused and the ticket has left the screen.
    const Step steps[] = {
        {Action::Undo, 1, u"Lístek není hotový"_s, {u"1:Stůl 12"_s}},
        {Action::Recall, 1, u"Lístek je na obrazovce"_s, {u"1:Stůl 12"_s}},
        {Action::Bump, 2, {}, {u"1:Stůl 12 (hotový)"_s}},
        {Action::Bump, 3, u"Lístek už je hotový"_s, {u"1:Stůl 12 (hotový)"_s}},
        {Action::Undo, 11, {}, {u"1:Stůl 12"_s}},
        {Action::Bump, 20, {}, {u"1:Stůl 12 (hotový)"_s}},
        {Action::Undo,
         31,
         u"Vrátit jde jen do 10 s, starší lístek odvolejte"_s,
         {u"1:Stůl 12 (hotový)"_s}},
        {Action::Recall, 3600, {}, {u"1:Stůl 12"_s}},
        {Action::Bump, 3700, {}, {u"1:Stůl 12 (hotový)"_s}},
        {Action::Recall, 7400, u"Odvolat jde jen lístek z poslední hodiny"_s, {}},
    };
    // The steps run in order against one ticket, and each depends on the state the step before it
    // left.
    for (const Step& step : steps) {
        EXPECT_EQ(act(step.action, t, 0, after(step.at)), step.refusal) << step.at;
        EXPECT_EQ(screen(u"kitchen"_s, after(step.at)), step.screen) << step.at;
    }
    // The one successful recall at 3600 s is counted on the ticket.
    EXPECT_EQ(ticket(u"kitchen"_s, 0, after(3700)).find(u"recalls")->text(), u"1"_s);
    EXPECT_EQ(act(Action::Bump, 999), u"Lístek 999 neexistuje"_s);
    send({item(150, 1)});
    const int barTicket = id(ticket(u"bar"_s, 0));
    // act always acts as the kitchen, so the bar's own ticket id is unknown to it.
    EXPECT_EQ(act(Action::Bump, barTicket), u"Lístek %1 neexistuje"_s.arg(barTicket));
}

TEST_F(KitchenBoardTest, TheLastItemBumpedFinishesTheTicketAndAnItemUndoBringsItBack) {
    send({item(5, 1), item(6, 1)});
    const JsonValue t = ticket(u"kitchen"_s, 0);
    const int first = t.find(u"items")->elements()[0].find(u"id")->text().toInt();
    const int second = t.find(u"items")->elements()[1].find(u"id")->text().toInt();

    // One board is kept across both item bumps so that its finishedTickets reports what this
    // instance finished; the first item bump finishes nothing.
    KitchenBoard board(*fDatabase, kStart);
    board.act(Action::Bump, u"kitchen"_s, id(t), first);
    EXPECT_TRUE(board.finishedTickets().empty());
    EXPECT_EQ(act(Action::Bump, id(t), first), u"Položka už je hotová"_s);
    EXPECT_EQ(screen(u"kitchen"_s), (QStringList{u"1:Stůl 12"_s}));
    board.act(Action::Bump, u"kitchen"_s, id(t), second);
    // Bumping the last unbumped item finishes the whole ticket and moves it to the recall list.
    ASSERT_EQ(board.finishedTickets().size(), 1u);
    EXPECT_EQ(board.finishedTickets()[0].deskName, u"Stůl 12"_s);
    EXPECT_EQ(screen(u"kitchen"_s), (QStringList{u"1:Stůl 12 (hotový)"_s}));

    // Undoing the second item 5 s later brings the ticket back to the live screen, while the first
    // item keeps its bump.
    EXPECT_EQ(act(Action::Undo, id(t), second, after(5)), QString());
    EXPECT_EQ(screen(u"kitchen"_s), (QStringList{u"1:Stůl 12"_s}));
    EXPECT_EQ(field(ticket(u"kitchen"_s, 0), 0, u"bumped").isEmpty(), false);
    EXPECT_EQ(ticket(u"kitchen"_s, 0).find(u"items")->elements()[1].find(u"bumped")->isNull(),
              true);
    EXPECT_EQ(act(Action::Bump, id(t), 12345), u"Položka na lístku není"_s);
}

TEST_F(KitchenBoardTest, ACancellationMarksTheNewestUnitsAndBringsABumpedTicketBack) {
    send({item(5, 2, u"pálivá"_s)});
    // Same product and note as the first send but a minute later, so the cancellation can be
    // matched against both tickets.
    send({item(5, 1, u"pálivá"_s), item(6, 1)}, after(60));
    const int older = id(ticket(u"kitchen"_s, 0));
    const int newer = id(ticket(u"kitchen"_s, 1));
    EXPECT_EQ(act(Action::Bump, newer), QString());

    // Two units cancelled: the newer ticket's one, then one of the older.
    send({item(5, -2, u"pálivá"_s)}, after(120));
    EXPECT_EQ(screen(u"kitchen"_s), (QStringList{u"1:Stůl 12"_s, u"2:Stůl 12"_s}));
    // Index 1 is the newer ticket. Each ticket carries one of the two cancelled units, newest
    // first.
    EXPECT_EQ(field(ticket(u"kitchen"_s, 1), 0, u"cancelled"), u"1"_s);
    EXPECT_EQ(field(ticket(u"kitchen"_s, 0), 0, u"cancelled"), u"1"_s);
    // The cancellation stays unseen until acknowledged, and until then a bump of that ticket is
    // refused.
    EXPECT_EQ(field(ticket(u"kitchen"_s, 0), 0, u"cancelSeen"), u"false"_s);

    EXPECT_EQ(act(Action::Bump, older), u"Nejdříve potvrďte storno"_s);
    EXPECT_EQ(act(Action::Acknowledge, older), QString());
    EXPECT_EQ(act(Action::Acknowledge, older), u"Na lístku není nepotvrzené storno"_s);
    EXPECT_EQ(act(Action::Bump, older), QString());

    // Another note is another dish; the whole last unit cancelled leaves nothing to make.
    send({item(5, -1, u"bez sýra"_s), item(6, -1)}, after(180));
    // Product 6 was only on the newer, bumped ticket, so that ticket comes back to the screen. The
    // note no ticket holds gets a ticket 3 of its own carrying the cancellation.
    EXPECT_EQ(screen(u"kitchen"_s, after(180)),
              (QStringList{u"1:Stůl 12 (hotový)"_s, u"2:Stůl 12"_s, u"3:Stůl 12"_s}));
    const JsonValue unknown = ticket(u"kitchen"_s, 2, after(180));
    EXPECT_EQ(field(unknown, 0, u"note"), u"bez sýra"_s);
    EXPECT_EQ(field(unknown, 0, u"cancelled"), u"1"_s);
    // With its last unit cancelled, the newer ticket counts as done once acknowledged, so a bump
    // is refused.
    EXPECT_EQ(act(Action::Acknowledge, newer, 0, after(190)), QString());
    EXPECT_EQ(act(Action::Bump, newer, 0, after(190)), u"Lístek už je hotový"_s);
}

TEST_F(KitchenBoardTest, EachChangeIsTheStationsNextEventAndOutlivesARestart) {
    send({item(5, 1), item(150, 1)});
    const int t = id(ticket(u"kitchen"_s, 0));
    // A bump and then an undo of the first ticket add two more kitchen events after its send.
    act(Action::Bump, t);
    act(Action::Undo, t);
    // Reopens the same file as a restart would, so the send after it must continue the kitchen's
    // numbering from what was stored.
    fDatabase = std::make_unique<Database>(fDir.filePath(u"board.sqlite"_s));
    send({item(6, 1)}, after(30));

    // Events after seq 1, which was the send: 2 is the bump, 3 the undo and 4 the new ticket
    // numbered 2.
    const std::vector<DisplayEvent> events = DisplayStore(*fDatabase).eventsAfter(u"kitchen"_s, 1);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].seq, 2);
    EXPECT_EQ(events[2].seq, 4);
    EXPECT_TRUE(JsonValue::parse(events[0].body)->find(u"bumped")->isNumber());
    EXPECT_TRUE(JsonValue::parse(events[1].body)->find(u"bumped")->isNull());
    EXPECT_EQ(JsonValue::parse(events[2].body)->find(u"number")->text(), u"2"_s);
    // The bar has only its own ticket's event; the kitchen's actions are not counted there.
    EXPECT_EQ(DisplayStore(*fDatabase).eventsAfter(u"bar"_s, 0).size(), 1u);
    EXPECT_TRUE(DisplayStore(*fDatabase).eventsAfter(u"kitchen"_s, 4).empty());
}

} // namespace
