/*
 * Tests TBill, the bill of one table. Each test feeds it server content through Load, using a
 * TDeskSnapshot built by Content, then applies the waiter's work: products, courses, notes,
 * discounts and removals. It then checks the lines through Shown and Newest, the operations
 * journal and the totals. The fixture gives fBill table 8 but no content, so most tests call Load
 * first. Recorded operations are replayed on top of every later Load, which returns the operations
 * it had to drop, and OperationsTaken marks the journal as sent.
 */
#include "orders/bill/Bill.h"

#include "BillCatalogue.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using TKind = TBillOperation::TKind;

// A bill of table 8 with the catalogue of TBillCatalogue, not yet given the server's content.
class Bill : public ::testing::Test {
protected:
    // Runs before every test body, so each bill starts with a desk; ABillWithoutATableTakesNoWork
    // removes it again with SetDesk(nullptr).
    Bill() { SetTable(fBill); }

    // Static so the discount-case loop and the journal test can give fresh TBill objects the same
    // table 8 as fBill.
    static void SetTable(TBill& aBill) {
        TDataDesk desk;
        desk.ID = 8;
        desk.Name = u"Stůl 8"_s;
        desk.Exists = true;
        aBill.SetDesk(&desk);
    }

    // The server's content: the lines given, at a revision.
    static TDeskSnapshot Content(int aRevision,
                                 std::initializer_list<std::tuple<int, int, Extended>> aLines,
                                 const QString& aNote = {}) {
        // Each tuple is (line id, product id, count), added through AddSentLine; the tests then
        // expect such a line fully closed, e.g. {10, 1, 2} shows as "Pivo 2/2".
        TDeskSnapshot snapshot;
        for (const auto& [id, product, count] : aLines)
            AddSentLine(snapshot, id, product, count);
        // The note and revision are what a later Load compares against local SetNote operations
        // and reports through Revision().
        snapshot.Note = aNote;
        snapshot.Revision = aRevision;
        return snapshot;
    }

    // The lines as "name count/closed discount" from the newest, for comparing whole bills.
    QStringList Shown() const { return Shown(fBill); }
    // Lines appear in the order Lines() gives them, newest first; e.g. a split line of 2 beers at
    // 10% reads "Pivo 2/2 -10%", and a line without a discount type gets no suffix.
    static QStringList Shown(const TBill& aBill) {
        QStringList shown;
        for (const auto& line : aBill.Lines())
            shown << u"%1 %2/%3%4"_s.arg(
                line->Name.str(), FloatToStr(line->Count), FloatToStr(line->ClosedCount),
                line->DiscountType.str().isEmpty()
                    ? QString()
                    : u" -"_s + FloatToStr(line->Discount) + line->DiscountType.str());
        return shown;
    }

    // Dereferences the front line unchecked, so it may only be called once the bill has at least
    // one line.
    const TBillLine& Newest() const { return *fBill.Lines().front(); }

    // How often the bill told of a change from now on.
    template <class TSignal> std::shared_ptr<int> Count(TSignal aSignal) {
        auto count = std::make_shared<int>(0);
        QObject::connect(&fBill, aSignal, [count] { ++*count; });
        return count;
    }

    // Declared in this order so the work directory exists before TAVERNICA_HOME is set to it, and
    // C++ destroys fBill and fCatalogue before the environment and directory go.
    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    TBillCatalogue fCatalogue;
    TBill fBill;
};

} // namespace

// Product 1 is the catalogue's beer at 45 with FULL VAT; lines made on this terminal are expected
// to carry a negative Key.
TEST_F(Bill, TheSameProductTwiceIsOneNewLineAndTheNextCourseAnother) {
    fBill.Load(Content(1, {}));
    ASSERT_TRUE(fBill.AddProduct(1, 1, false));
    ASSERT_TRUE(fBill.AddProduct(1, 1, false));
    ASSERT_EQ(fBill.Lines().size(), 1u);
    EXPECT_EQ(Newest().Count, 2);
    EXPECT_TRUE(Newest().IsNew());
    EXPECT_TRUE(Newest().IsLocal());
    EXPECT_LT(Newest().Key, 0);
    EXPECT_EQ(Newest().Price, 45);
    EXPECT_EQ(Newest().VatType.str(), u"FULL"_s);

    // After NewCourse the same product no longer joins the earlier line; it opens a second line in
    // the new course's group.
    fBill.NewCourse();
    ASSERT_TRUE(fBill.AddProduct(1, 1, false));
    ASSERT_EQ(fBill.Lines().size(), 2u);
    EXPECT_EQ(Newest().IDGroup, 1);
    EXPECT_EQ(Newest().Count, 1);
    EXPECT_EQ(fBill.Operations().size(), 2u); // the second beer joined the first's addition
    EXPECT_TRUE(fBill.Changed());

    // Nothing for a product the catalogue does not have, or a count below a thousandth.
    EXPECT_FALSE(fBill.AddProduct(99, 1, false));
    // 0.0004 lies below a thousandth, so it is refused like the negative count; the unchanged
    // operation count shows that failed adds record nothing.
    EXPECT_FALSE(fBill.AddProduct(1, 0.0004L, false));
    EXPECT_FALSE(fBill.AddProduct(1, -1, false));
    EXPECT_EQ(fBill.Operations().size(), 2u);
}

// Each tap of a product would be an operation of its own; its items join the addition that
// made the line, until another operation names the line: then the order of the two matters.
TEST_F(Bill, AdditionsOfOneLineAreOneOperationUntilSomethingNamesIt) {
    // Beer (operation 1), kofola (operation 2), and two more beers that join operation 1, so its
    // Count becomes 1 + 2 = 3.
    fBill.Load(Content(1, {}));
    fBill.AddProduct(1, 1, false);
    const int beer = Newest().Key;
    fBill.AddProduct(3, 1, false);
    fBill.AddProduct(1, 2, false);
    ASSERT_EQ(fBill.Operations().size(), 2u);
    EXPECT_EQ(fBill.Operations().front().Count, 3);
    EXPECT_GT(fBill.Operations().front().Stamp, 0);
    // The note names the beer line as operation 3, so the next beer cannot join operation 1 any
    // more and becomes operation 4.
    fBill.SetLineNote(beer, u"bez pěny"_s);
    fBill.AddProduct(1, 1, false);
    EXPECT_EQ(fBill.Operations().size(), 4u);
    const QStringList shown = Shown();
    // Reloading empty content at revision 2 replays all four operations in order: the line holds 4
    // beers and keeps its note.
    fBill.Load(Content(2, {}));
    EXPECT_EQ(Shown(), shown);
    EXPECT_EQ(fBill.Line(beer)->Count, 4);
    EXPECT_EQ(fBill.Line(beer)->Note.str(), u"bez pěny"_s);
}

TEST_F(Bill, HalfPortionsAndKeyedCounts) {
    fBill.Load(Content(1, {}));
    // The third argument asks for a half portion: the line takes the negated product id, -1, and
    // the catalogue's half price of 25.
    fBill.AddProduct(1, 1, true);
    fBill.AddProduct(1, 1, true);
    ASSERT_EQ(fBill.Lines().size(), 1u);
    EXPECT_EQ(Newest().IDProduct, -1);
    EXPECT_EQ(Newest().GetButtonIdentificator(), -1);
    EXPECT_EQ(Newest().Price, 25);
    EXPECT_EQ(Newest().Count, 2);
    fBill.AddProduct(3, 2.3456L, false);
    // Counts are kept to thousandths, rounded half to even: 2.3456 × 1000 = 2345.6 becomes 2346,
    // so the count is 2.346.
    EXPECT_EQ(Newest().Count, RoundToEven(2.3456L * 1000) / 1000);
    // "Ostatní": the count is the amount in crowns.
    fBill.AddProduct(0, 120, false);
    EXPECT_EQ(Newest().Name.str(), u"Ostatní"_s);
    EXPECT_EQ(Newest().Price * Newest().Count, 120);
}

TEST_F(Bill, AProductAddedWhileANewLineIsCheckedJoinsItsCourseAndSubGroup) {
    fBill.Load(Content(1, {{10, 1, 2}}));
    fBill.NewCourse();
    fBill.AddProduct(2, 1, false);
    const int goulash = Newest().Key;
    fBill.NewCourse();
    // The last argument is the checked line: kofola joins goulash's course even though a newer
    // course was opened, and both lines get the same non-zero IDSubGroupX.
    fBill.AddProduct(3, 1, false, goulash);
    const TBillLine& kofola = Newest();
    EXPECT_EQ(kofola.IDGroup, fBill.Line(goulash)->IDGroup);
    EXPECT_NE(kofola.IDSubGroupX, 0);
    EXPECT_EQ(fBill.Line(goulash)->IDSubGroupX, kofola.IDSubGroupX);
    // A sent line checked is no course to join.
    fBill.AddProduct(3, 1, false, 10);
    EXPECT_EQ(Newest().IDGroup, fBill.Group());
}

TEST_F(Bill, LineDiscountsSplitCapAndStayOnTheirLine) {
    struct Case {
        const char* what;
        Extended count;
        QString type;
        Extended value;
        QStringList shown;
    };
    const Case cases[] = {
        {"two of five", 2, u"%"_s, 10, {u"Pivo 2/2 -10%"_s, u"Pivo 3/3"_s}},
        {"a percentage over 100", 1, u"%"_s, 150, {u"Pivo 1/1 -100%"_s, u"Pivo 4/4"_s}},
        {"an amount over the price", 1, u"$"_s, 60, {u"Pivo 1/1 -45$"_s, u"Pivo 4/4"_s}},
        {"every item: the server's line", 5, u"$"_s, 5, {u"Pivo 5/5 -5$"_s}},
    };
    for (const Case& test : cases) {
        // A fresh bill per case, so one case's discount and split line cannot leak into the next.
        TBill bill;
        SetTable(bill);
        bill.Load(Content(1, {{10, 1, 5}}));
        ASSERT_TRUE(bill.AddLineDiscount(10, test.count, test.type, test.value)) << test.what;
        EXPECT_EQ(Shown(bill), test.shown) << test.what;
        // The split-off part is a line of this terminal; the rest keeps the server's id.
        EXPECT_EQ(bill.Line(10)->Count, 5 - (test.count < 5 ? test.count : 0)) << test.what;
    }
    // A discount on every item keeps the server's id: the same line, discounted.
    fBill.Load(Content(1, {{10, 1, 5}}));
    fBill.AddLineDiscount(10, 5, u"$"_s, 5);
    // The stored real discount covers every item: 5 items × 5 = 25.
    EXPECT_EQ(fBill.Line(10)->RealDiscount, 25);
    EXPECT_EQ(fBill.Lines().size(), 1u);
}

TEST_F(Bill, ATableDiscountInPercentIsTakenFromTheGrossAmount) {
    // 2 × 150 + 2 × 45 + 3 × 30: lines worth 480 gross, the goulash 50 off.
    fBill.Load(Content(1, {{10, 2, 2}, {11, 1, 2}, {12, 3, 3}}));
    // 25 off each of the 2 goulashes, so 50 comes off the products.
    fBill.AddLineDiscount(10, 2, u"$"_s, 25);
    // 10% of the gross 480 gives 48, not 10% of the 430 left after the line discount, which would
    // be 43; hence a full price of 480 − 50 − 48 = 382.
    ASSERT_TRUE(fBill.AddDeskDiscount(u"%"_s, 10, 0));
    EXPECT_EQ(fBill.GetRealAmount(), 480);
    EXPECT_EQ(fBill.GetSumDiscountOnProducts(), 50);
    EXPECT_EQ(fBill.GetSumDiscountOnDesk(), 48);
    EXPECT_EQ(fBill.GetFullPrice(), 430 - 48);
    EXPECT_EQ(fBill.Discounts().front()->RealDiscount, 48);
    // A desk discount of amount 0 is refused.
    EXPECT_FALSE(fBill.AddDeskDiscount(u"$"_s, 0, 0));
    ASSERT_TRUE(fBill.RemoveDeskDiscount(fBill.Discounts().front()->Key));
    EXPECT_EQ(fBill.GetFullPrice(), 430);
}

TEST_F(Bill, OnlyNewItemsOfALineCanBeTakenOff) {
    fBill.Load(Content(1, {{10, 1, 2}}));
    fBill.AddProduct(3, 3, false);
    const int kofola = Newest().Key;
    EXPECT_FALSE(fBill.RemoveNew(10, 1));     // sent
    EXPECT_FALSE(fBill.RemoveNew(kofola, 4)); // more than there are
    EXPECT_TRUE(fBill.RemoveNew(kofola, 1));
    EXPECT_EQ(fBill.Line(kofola)->Count, 2);
    EXPECT_TRUE(fBill.RemoveNew(kofola, 2));
    // Removing the last new items removes the whole line, so Line() returns nullptr.
    EXPECT_EQ(fBill.Line(kofola), nullptr);
}

TEST_F(Bill, AReloadKeepsTheWaitersWorkOnTopOfAnotherTerminalsChange) {
    fBill.Load(Content(1, {{10, 1, 2}}));
    fBill.AddProduct(3, 2, false);
    fBill.SetNote(u"u okna"_s);
    // Counting starts after the local work, so only the reload's ContentChanged emissions are
    // counted.
    const auto shown = Count(&TBill::ContentChanged);

    // Another till sent a goulash and changed the note.
    const std::vector<TBillOperation> dropped =
        fBill.Load(Content(2, {{10, 1, 2}, {11, 2, 1}}, u"jejich"_s));
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(*shown, 1);
    EXPECT_EQ(fBill.Revision(), 2);
    // The server's new goulash appears under the local kofola (2 new, 0 closed), and the local
    // note replaces the server's "jejich" because the SetNote operation is replayed.
    EXPECT_EQ(Shown(), (QStringList{u"Kofola 2/0"_s, u"Guláš 1/1"_s, u"Pivo 2/2"_s}));
    EXPECT_EQ(fBill.Note(), u"u okna"_s);
    EXPECT_EQ(fBill.Operations().size(), 2u);
}

TEST_F(Bill, ADiscountOnASentLineIsNeitherUndoneNorDoubledByReloads) {
    fBill.Load(Content(1, {{10, 1, 3}}));
    fBill.AddLineDiscount(10, 1, u"%"_s, 10);
    const QStringList discounted = Shown();
    EXPECT_EQ(discounted, (QStringList{u"Pivo 1/1 -10%"_s, u"Pivo 2/2"_s}));
    for (int reload = 0; reload < 3; ++reload) {
        // Each reload, at revisions 1 to 3, replays the discount onto the unchanged server line,
        // giving one split line, never two.
        fBill.Load(Content(1 + reload, {{10, 1, 3}}));
        EXPECT_EQ(Shown(), discounted) << reload;
    }
    // Taken by the server as two lines; cancelled again, the discount goes once.
    fBill.OperationsTaken(5);
    TDeskSnapshot taken = Content(5, {{10, 1, 2}});
    AddSentLine(taken, 11, 1, 1);
    taken.Items.back()->DiscountType = u"%"_s;
    taken.Items.back()->Discount = 10;
    taken.Items.back()->RealDiscount = 4.5L;
    fBill.Load(taken);
    ASSERT_TRUE(fBill.RemoveLineDiscount(11));
    // Reloading the same content replays the removal instead of bringing the server's discount
    // back, leaving one operation, the RemoveLineDiscount.
    fBill.Load(taken);
    EXPECT_EQ(Shown(), (QStringList{u"Pivo 1/1"_s, u"Pivo 2/2"_s}));
    EXPECT_EQ(fBill.GetSumDiscountOnProducts(), 0);
    EXPECT_EQ(fBill.Operations().size(), 1u);
}

TEST_F(Bill, WorkOnALineThatWentIsDroppedAndSaid) {
    fBill.Load(Content(1, {{10, 1, 3}, {11, 2, 1}}));
    fBill.AddLineDiscount(10, 3, u"$"_s, 5);
    fBill.AddProduct(3, 1, false);
    const auto operations = Count(&TBill::OperationsChanged);
    // The beer was paid, moved or cancelled on another till.
    const std::vector<TBillOperation> dropped = fBill.Load(Content(2, {{11, 2, 1}}));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped.front().Kind, TKind::LineDiscount);
    EXPECT_EQ(*operations, 1);
    EXPECT_EQ(Shown(), (QStringList{u"Kofola 1/0"_s, u"Guláš 1/1"_s}));
    EXPECT_EQ(fBill.Operations().size(), 1u);
}

TEST_F(Bill, WithoutTheServersContentNothingIsJudged) {
    // Without a Load, work is still recorded: the product here and the restored discount give two
    // operations.
    fBill.AddProduct(3, 1, false);
    TBillOperation discount;
    discount.Kind = TKind::LineDiscount;
    discount.Key = 10;
    discount.NewKey = -50;
    discount.Count = 1;
    discount.Text = u"%"_s;
    discount.Value = 20;
    EXPECT_TRUE(fBill.Restore({discount}).empty());
    EXPECT_EQ(fBill.Operations().size(), 2u);
    EXPECT_EQ(fBill.Revision(), kUnknownRevision);
    // Once the table is read, the line is there and takes it.
    EXPECT_TRUE(fBill.Load(Content(4, {{10, 1, 2}})).empty());
    EXPECT_EQ(Shown(), (QStringList{u"Pivo 1/1 -20%"_s, u"Kofola 1/0"_s, u"Pivo 1/1"_s}));
    // A key handed out next does not meet one of the journal's.
    fBill.AddLineDiscount(10, 1, u"$"_s, 1);
    // New keys continue below the restored -50, so they cannot collide with a key from the
    // journal.
    EXPECT_LT(fBill.Operations().back().NewKey, -50);
}

TEST_F(Bill, WhatTheServerTookIsSentAndTheWorkIsDone) {
    fBill.Load(Content(1, {{10, 1, 1}}));
    fBill.AddProduct(2, 2, false);
    fBill.AddDeskDiscount(u"$"_s, 20, 0);
    // Marks the product and the desk discount as taken at revision 7, so nothing counts as changed
    // and every line is fully closed.
    fBill.OperationsTaken(7);
    EXPECT_FALSE(fBill.Changed());
    EXPECT_EQ(fBill.Revision(), 7);
    for (const auto& line : fBill.Lines())
        EXPECT_EQ(line->ClosedCount, line->Count) << line->Name.str().toStdString();
    EXPECT_EQ(fBill.Discounts().size(), 1u);
    // The sent beer 45, plus 2 goulashes × 150, minus the desk discount of 20.
    EXPECT_EQ(fBill.GetFullPrice(), 45 + 300 - 20);
}

TEST_F(Bill, TheJournalsTextGivesTheSameBillBack) {
    fBill.Load(Content(3, {{10, 1, 4}}, u"stůl u okna"_s));
    fBill.NewCourse();
    fBill.AddProduct(2, 1, false);
    const int goulash = Newest().Key;
    // A half beer added with goulash checked joins goulash's course and subgroup.
    fBill.AddProduct(1, 2, true, goulash);
    // The comma and quotes in the note test that the journal's text escapes and reads them back.
    fBill.SetLineNote(goulash, u"bez cibule, \"pálivé\""_s);
    fBill.AddLineDiscount(10, 1, u"%"_s, 15);
    fBill.AddDeskDiscount(u"$"_s, 30, 0);
    fBill.RemoveNew(goulash, 1);
    fBill.AddProduct(3, 1.5L, false);
    fBill.SetNote(u"zpráva ř"_s);
    const QStringList shown = Shown();
    const Extended price = fBill.GetFullPrice();

    // The journal is written as text, read back and restored onto a bill with the same server
    // content; the comparison below includes note and subgroup, which Shown leaves out.
    const QString journal = OperationsJson(fBill.Operations());
    const std::optional<std::vector<TBillOperation>> read = ReadOperations(journal);
    ASSERT_TRUE(read);
    TBill restored;
    SetTable(restored);
    restored.Load(Content(3, {{10, 1, 4}}, u"stůl u okna"_s));
    EXPECT_TRUE(restored.Restore(*read).empty());
    QStringList restoredShown;
    for (const auto& line : restored.Lines())
        restoredShown << line->Name.str() + u' ' + FloatToStr(line->Count) + u' ' +
                             line->Note.str() + u' ' + QString::number(line->IDSubGroupX);
    QStringList originalShown;
    for (const auto& line : fBill.Lines())
        originalShown << line->Name.str() + u' ' + FloatToStr(line->Count) + u' ' +
                             line->Note.str() + u' ' + QString::number(line->IDSubGroupX);
    EXPECT_EQ(restoredShown, originalShown);
    EXPECT_EQ(restored.GetFullPrice(), price);
    EXPECT_EQ(restored.Note(), u"zpráva ř"_s);
    // Shown() is fBill's own, so this checks that writing the journal left the original bill's
    // line count as it was.
    EXPECT_EQ(Shown().size(), shown.size());

    // Empty text, an object instead of a list, an unknown kind, a count given as a string and a
    // non-numeric key must each make ReadOperations return no value.
    for (const QString& damaged :
         {u""_s, u"{}"_s, u"[{\"kind\":\"explode\"}]"_s, u"[{\"kind\":\"add\",\"count\":\"1\"}]"_s,
          u"[{\"kind\":\"remove\",\"key\":\"x\"}]"_s})
        EXPECT_FALSE(ReadOperations(damaged)) << damaged.toStdString();
}

TEST_F(Bill, ANoteGoesToANewLineOnlyAndTheTablesNoteOnceChanged) {
    fBill.Load(Content(1, {{10, 1, 1}}, u"server"_s));
    fBill.AddProduct(3, 1, false);
    EXPECT_FALSE(fBill.SetLineNote(10, u"x"_s));
    EXPECT_TRUE(fBill.SetLineNote(Newest().Key, u"s ledem"_s));
    // The table already has the note "server", so setting the same text records nothing, leaving
    // the add and the line note as the only operations.
    EXPECT_FALSE(fBill.SetNote(u"server"_s)); // as it is: no operation
    EXPECT_EQ(fBill.Operations().size(), 2u);
}

TEST_F(Bill, PricedForTakingAwayAfterEveryLoad) {
    // Set before Load, so the beer read from the server comes in at the take-away price 40 with
    // REDUCED VAT.
    fBill.PriceAll(true);
    fBill.Load(Content(1, {{10, 1, 2}}));
    EXPECT_EQ(Newest().Price, 40);
    EXPECT_EQ(Newest().VatType.str(), u"REDUCED"_s);
    EXPECT_TRUE(Newest().IsTakeAway);
    // Switching back reprices the loaded line at once, with no reload.
    fBill.PriceAll(false);
    EXPECT_EQ(Newest().Price, 45);
    EXPECT_FALSE(Newest().IsTakeAway);
}

TEST_F(Bill, ABillWithoutATableTakesNoWork) {
    // Without a desk, no work is accepted and the bill stays unchanged and empty.
    fBill.SetDesk(nullptr);
    EXPECT_FALSE(fBill.AddProduct(1, 1, false));
    EXPECT_FALSE(fBill.Changed());
    EXPECT_TRUE(fBill.IsEmpty());
}
