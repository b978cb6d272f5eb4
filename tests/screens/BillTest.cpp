/*
 * Widget tests of TFrameOrder drawing a TBill: each line's button text, counts, price and colour,
 * the layout in courses, the check and its signals, item removal, transfer keys and scrolling. The
 * BillTest fixture shows table 8's bill, loaded from the fServer snapshot, on a 425×529 select-one
 * frame at the large display size. Lines() lists lines in the order they were added and Button
 * finds a line's button by its Key. AddSentLine changes the snapshot, raises its Revision and
 * reloads. Layout: the latest course is drawn on top; lines are H high with S between them, and a
 * course boundary adds a gap, a 1-pixel rule and another gap.
 */
#include "BillFixture.h"
#include "screens/buttons/RestActionButton.h"

#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int H = 76; // button height of a large display
constexpr int S = 4;  // space between buttons

} // namespace

TEST_F(BillTest, ALineShowsItsCountNewItemsPriceAndCategory) {
    // Adding the same product again raises the count on one line rather than adding a line. " (2
    // nové)" counts the items not yet sent.
    EXPECT_TRUE(fFrame.Add(1, 1, false));
    EXPECT_TRUE(fFrame.Add(1, 1, false));
    ASSERT_EQ(Lines().size(), 1u);
    const TRestOrderItemButton& button = Button(0);
    EXPECT_EQ(button.text(), u"Pivo");
    EXPECT_EQ(button.ItemsCount(), 2);
    EXPECT_EQ(button.AddingCountInfo(), u" (2 nové)");
    EXPECT_EQ(button.Price(), 45);
    EXPECT_EQ(button.BackColor(), QColor(0xFF, 0, 0));
    EXPECT_EQ(button.Tag(), 1);
    EXPECT_EQ(button.geometry(), QRect(0, 0, 425, H));

    // With the third argument true, the item gets a line of its own, with a "1/2 - " title and Tag
    // −1 instead of the product id.
    fFrame.Add(1, 1, true);
    EXPECT_EQ(Button(1).text(), u"1/2 - Pivo");
    EXPECT_EQ(Button(1).Tag(), -1);
}

TEST_F(BillTest, ANextCourseIsDrawnAboveTheEarlierOneBehindARule) {
    fFrame.Add(1, 1, false);
    fBill.NewCourse();
    fFrame.Add(1, 1, false);

    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(TopOf(1), 0);
    // gap, rule, gap
    EXPECT_EQ(TopOf(0), H + S + (S + 1) + S);
    const auto dividers = Dividers();
    ASSERT_EQ(dividers.size(), 1u);
    // The rule sits at 76 + 4 + 4 − 2 = 82.
    EXPECT_EQ(dividers[0]->geometry(), QRect(0, H + S + S - 2, 425, 1));
}

TEST_F(BillTest, AProductAlreadySentMakesANewLineAboveTheSentBlock) {
    AddSentLine(5, 1, 2);
    // The sent count 2 is not raised. The new item gets its own line, and the sent block counts as
    // an earlier course below a rule.
    fFrame.Add(1, 1, false);

    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Line(0).Count, 2);
    EXPECT_EQ(Line(1).Count, 1);
    EXPECT_EQ(TopOf(1), 0);
    EXPECT_EQ(TopOf(0), H + S + (S + 1) + S);
    EXPECT_EQ(Dividers().size(), 1u);
}

// A reopened table: its sent lines keep their courses, the latest on top behind a rule.
TEST_F(BillTest, AReopenedTableShowsItsSentCoursesLatestFirstBehindARule) {
    ::AddSentLine(fServer, 7, 1, 2);
    ::AddSentLine(fServer, 8, 3, 1);
    ::AddSentLine(fServer, 9, 2, 3);
    // IDGroup 1 puts the third sent line in a later course, so it goes on top. The other two keep
    // their order below the rule, at 89 and 89 + 80 = 169.
    fServer.Items[2]->IDGroup = 1; // the second course
    fServer.Revision = 3;
    fBill.Load(fServer);

    ASSERT_EQ(Lines().size(), 3u);
    ASSERT_EQ(Line(2).IDGroup, 1);
    EXPECT_EQ(TopOf(2), 0);
    EXPECT_EQ(TopOf(0), H + S + (S + 1) + S);
    EXPECT_EQ(TopOf(1), TopOf(0) + H + S);
    EXPECT_EQ(Dividers().size(), 1u);
}

TEST_F(BillTest, AProductAddedWhileANewLineIsCheckedIsDrawnWithItsSubGroup) {
    fFrame.Add(1, 1, false);
    fFrame.Add(3, 1, false);
    Tap(0);
    ASSERT_TRUE(Button(0).Checked());
    // Because a new line is checked, the added product joins its sub-group (IDSubGroupX 1).
    fFrame.Add(2, 1, false);

    ASSERT_EQ(Lines().size(), 3u);
    EXPECT_EQ(Line(0).IDSubGroupX, 1);
    EXPECT_EQ(Line(2).IDSubGroupX, 1);
    // The sub-group is drawn together, without a gap; the other line follows.
    EXPECT_EQ(TopOf(0), 0);
    // Lines of one sub-group touch (0 and 76). The other line follows after one gap: 2 × 76 + 4 =
    // 156.
    EXPECT_EQ(TopOf(2), H);
    EXPECT_EQ(TopOf(1), 2 * H + S);
    // The checked line stays checked: the bill's change kept its key.
    EXPECT_TRUE(Button(0).Checked());
}

TEST_F(BillTest, AddingTenThousandCrownsAsksFirst) {
    struct Case {
        Extended amount;
        QMessageBox::StandardButton answer;
        bool asked;
        bool added;
    };
    // The cases share one bill, so each compares against the amount taken just before it. Product
    // 0 is added with the amount as its count. An amount of 10000 asks first, and Abort adds
    // nothing. An amount of 9999.99 is added without asking.
    for (const Case& c :
         {Case{10000, QMessageBox::Abort, true, false}, Case{10000, QMessageBox::Yes, true, true},
          Case{9999.99L, QMessageBox::Yes, false, true}}) {
        const Extended before = fBill.GetRealAmount();
        BoxRecorder boxes(c.answer);
        EXPECT_EQ(fFrame.Add(0, c.amount, false), c.added);
        EXPECT_EQ(fBill.GetRealAmount(), c.added ? before + c.amount : before);
        ASSERT_EQ(boxes.boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.boxes[0].text, u"Přidáváte za hodnotu "_s + DisplayPrice(10000) +
                                               u". Opravdu chcete přidat takové množství?"_s);
            EXPECT_EQ(boxes.boxes[0].buttons, QMessageBox::Yes | QMessageBox::Abort);
        }
    }
    // The ad-hoc product: its count is the amount, at the full VAT rate.
    EXPECT_EQ(Line(0).Name, u"Ostatní");
    // Price 1 makes the count equal to the amount in crowns.
    EXPECT_EQ(Line(0).Price, 1);
    EXPECT_EQ(Line(0).VatType, u"FULL");
    EXPECT_EQ(Button(0).BackColor(), QColor(0xE8, 0x8A, 0x06));
}

TEST_F(BillTest, ADiscountShowsOnItsLine) {
    fFrame.Add(1, 5, false);
    // A 10% discount on 2 of the line's 5 items splits it into two lines. The discounted one shows
    // a discount of 2 × 45 × 10% = 9, so the sum is 5 × 45 − 9 = 216.
    fBill.AddLineDiscount(Line(0).Key, 2, u"%"_s, 10);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Button(1).DiscountInfo(), u" - 10%");
    EXPECT_EQ(Button(1).Discount(), 9);
    EXPECT_EQ(Button(0).DiscountInfo(), QString());
    EXPECT_EQ(fFrame.GetSumPrizes(false), 225 - 9);
}

TEST_F(BillTest, RemovingItemsTakesOnlyNewItemsOfTheCheckedLine) {
    fFrame.Add(1, 3, false);
    Tap(0);
    // A count above the line's 3 items, or a negative one, removes nothing.
    for (const Extended tooMany : {Extended(4), Extended(-1)}) {
        fFrame.RemoveSelectedProduct(tooMany);
        EXPECT_EQ(Line(0).Count, 3);
    }
    fFrame.RemoveSelectedProduct(1);
    EXPECT_EQ(Line(0).Count, 2);
    QPointer<TRestOrderItemButton> button = &Button(0);
    fFrame.RemoveSelectedProduct(2);
    // Removing the last items drops the line. Its button is freed only when the deferred deletes
    // run.
    EXPECT_TRUE(Lines().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.isNull());

    AddSentLine(5, 1, 2);
    Tap(0);
    // Sent items cannot be removed, so the sent line keeps its count of 2.
    fFrame.RemoveSelectedProduct(1);
    EXPECT_EQ(Line(0).Count, 2);
}

TEST_F(BillTest, CheckNextAndPrevMoveTheCheckRound) {
    for (int product : {1, 2, 3})
        fFrame.Add(product, 1, false);
    const auto checks = [this] {
        std::vector<bool> checked;
        for (int i = 0; i < 3; ++i)
            checked.push_back(Button(i).Checked());
        return checked;
    };
    // With nothing checked, CheckNext checks nothing.
    fFrame.CheckNext();
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));

    Tap(2); // the bottom line
    // From the bottom line CheckNext wraps to the top. From the top, CheckPrev wraps to the bottom
    // and then moves up.
    fFrame.CheckNext();
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    fFrame.CheckPrev();
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
    fFrame.CheckPrev();
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
}

TEST_F(BillTest, ASelectOneBillKeepsOneCheckAndReportsTaps) {
    QSignalSpy taps(&fFrame, &TFrameOrder::LineClicked);
    fFrame.Add(1, 1, false);
    AddSentLine(5, 2, 1);
    taps.clear();
    Tap(1); // the new beer: the server's goulash came first
    // In select-one mode the check moves to the tapped line. Each tap reports checked true, with a
    // second value that is true for the new line and false for the sent one.
    Tap(0);
    EXPECT_FALSE(Button(1).Checked());
    EXPECT_TRUE(Button(0).Checked());
    EXPECT_EQ(fFrame.GetSelectedKey(), 5);
    EXPECT_EQ(fFrame.GetSelectedOrderItem()->IDProduct, 2);
    ASSERT_EQ(taps.size(), 2);
    EXPECT_EQ(taps[0], (QList<QVariant>{true, true}));
    EXPECT_EQ(taps[1], (QList<QVariant>{true, false}));
    // The sum with true is 150 while the sent line is checked.
    EXPECT_EQ(fFrame.GetSumPrizes(true), 150);

    fFrame.SetSelectOne(false);
    // Outside select-one mode there is no single selected item, and taps add checks.
    EXPECT_EQ(fFrame.GetSelectedOrderItem(), nullptr);
    Tap(1);
    EXPECT_TRUE(Button(0).Checked());
    EXPECT_TRUE(Button(1).Checked());

    // Disabling checking clears the checks and ignores later taps.
    fFrame.SetDisableChecking();
    EXPECT_FALSE(Button(1).Checked());
    Tap(1);
    EXPECT_FALSE(Button(1).Checked());
}

// A notification reloads the table while a line is checked: the check stays on that line,
// and a line that went takes its check with it.
TEST_F(BillTest, AReloadKeepsTheCheckOnItsLine) {
    AddSentLine(5, 2, 1);
    AddSentLine(6, 3, 2);
    fFrame.Add(1, 1, false);
    Tap(1); // the kofola, line 6
    QSignalSpy checked(&fFrame, &TFrameOrder::CheckedChanged);
    AddSentLine(7, 1, 3); // another till's line
    EXPECT_EQ(fFrame.GetSelectedKey(), 6);
    EXPECT_TRUE(checked.isEmpty());

    fServer.Items.erase(fServer.Items.begin() + 1); // the kofola was paid elsewhere
    fServer.Revision = 10;
    fBill.Load(fServer);
    EXPECT_EQ(fFrame.GetSelectedKey(), 0);
    EXPECT_EQ(checked.size(), 1);
    EXPECT_EQ(fFrame.Buttons().size(), fBill.Lines().size());
}

TEST_F(BillTest, ALineStaysDrawnAfterItsNoteOrItsPricesChange) {
    fFrame.Add(1, 1, false);
    fFrame.Add(3, 1, false);
    // A note and new prices update the existing button. PriceAll(true) gives a price of 40 and VAT
    // of 12 here.
    fBill.SetLineNote(Line(0).Key, u"bez pěny"_s);
    EXPECT_EQ(Button(0).Note(), u"bez pěny");
    fBill.PriceAll(true);
    EXPECT_EQ(Line(0).Price, 40);
    EXPECT_EQ(Line(0).Vat, 12);
    EXPECT_EQ(Button(0).Price(), 40);

    fBill.NewCourse();
    fFrame.Add(2, 1, false);
    EXPECT_EQ(TopOf(2), 0);
    EXPECT_EQ(TopOf(0), H + S + (S + 1) + S);
    EXPECT_EQ(TopOf(1), TopOf(0) + H + S);
}

TEST_F(BillTest, TransferSidesCarryMoveKeysBesideEveryLine) {
    fFrame.SetMode(TFrameOrderMode::fmTransferToRight);
    fFrame.SetBill(&fBill); // made anew in the side's mode
    QSignalSpy one(&fFrame, &TFrameOrder::MoveOneClicked);
    QSignalSpy all(&fFrame, &TFrameOrder::MoveAllClicked);
    AddSentLine(5, 1, 2);
    const TFrameOrder::TLineButtons& line = fFrame.Buttons().front();
    // On the right side, the item narrows to 425 − 8 − 152 = 265. The keys sit at 269 and 349.
    EXPECT_EQ(line.Item->geometry(), QRect(0, 0, 425 - 2 * S - 2 * H, H));
    EXPECT_EQ(line.MoveOne->text(), u">");
    EXPECT_EQ(line.MoveOne->geometry(), QRect(425 - S - 2 * H, 0, H, H));
    EXPECT_EQ(line.MoveOne->BackColor(), QColor(0xE8, 0x8A, 0x06));
    EXPECT_EQ(line.MoveAll->text(), u">>");
    EXPECT_EQ(line.MoveAll->geometry(), QRect(425 - H, 0, H, H));
    EXPECT_EQ(line.MoveAll->BackColor(), QColor(0xCD, 0x4B, 0x27));
    QTest::mouseClick(line.MoveAll, Qt::LeftButton);
    EXPECT_EQ(one.size(), 0);
    ASSERT_EQ(all.size(), 1);
    // MoveAllClicked carries the line's key, 5.
    EXPECT_EQ(all[0][0].toInt(), 5);

    TFrameOrder left;
    left.resize(425, 529);
    left.SetMode(TFrameOrderMode::fmTransferToLeft);
    left.SetBill(&fBill);
    const TFrameOrder::TLineButtons& mirrored = left.Buttons().front();
    EXPECT_EQ(mirrored.MoveAll->text(), u"<<");
    EXPECT_EQ(mirrored.MoveAll->x(), 0);
    EXPECT_EQ(mirrored.MoveOne->text(), u"<");
    EXPECT_EQ(mirrored.MoveOne->x(), H + S);
    // The left side mirrors the right: "<<" at 0, "<" at 80, the item from 160, and its colour bar
    // on the right.
    EXPECT_EQ(mirrored.Item->geometry(), QRect(2 * (H + S), 0, 425 - 2 * S - 2 * H, H));
    EXPECT_EQ(mirrored.Item->BackColorPosition(), bcpRight);
}

TEST_F(BillTest, LinesThatDoNotFitLeaveRoomForTheScrollBar) {
    for (int i = 0; i < 7; ++i) {
        fBill.NewCourse();
        fFrame.Add(1 + i % 3, 1, false);
    }
    const int work = 425 - fFrame.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - S;
    EXPECT_EQ(fFrame.GetWorkWidth(), work);
    EXPECT_EQ(Button(0).width(), work);
    // Seven one-line courses need 7 × 76 + 6 × 13 = 610 pixels, more than the frame's 529. The
    // scroll bar therefore appears and takes its width from the work width.
    EXPECT_EQ(fFrame.widget()->height(), 7 * H + 6 * (S + (S + 1) + S));
    EXPECT_TRUE(fFrame.verticalScrollBar()->maximum() > 0);
}

// A bill longer than its frame scrolls by a swipe of a finger: the frame's scroller, which a
// drag on it drives, moves the bill.
TEST_F(BillTest, ALongBillScrollsByASwipe) {
    for (int course = 0; course < 12; ++course) {
        fFrame.Add(1, 1, false);
        fBill.NewCourse();
    }
    QScrollBar* bar = fFrame.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the bill is longer than its frame";
    QWidget* viewport = fFrame.viewport();
    ASSERT_TRUE(QScroller::hasScroller(viewport)) << "a drag on the bill is a swipe";
    // The scroll runs over 50 ms and the wait allows up to 3000 ms for the bar to reach 200.
    QScroller::scroller(viewport)->scrollTo(QPointF(0, 200), 50);
    ASSERT_TRUE(WaitUntil([&] { return bar->value() == 200; }, 3000)) << bar->value();
}
