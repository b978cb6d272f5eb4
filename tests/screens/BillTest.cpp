#include "BillFixture.h"
#include "screens/buttons/RestActionButton.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int H = 76; // button height of a large display
constexpr int S = 4;  // space between buttons

} // namespace

TEST_F(BillTest, TheSameProductTwiceIsOneLineOfTwo) {
    EXPECT_TRUE(fFrame.Add(1, 1, 0, false, false));
    EXPECT_TRUE(fFrame.Add(1, 1, 0, false, false));

    ASSERT_EQ(Items().Count(), 1);
    const TFrameDataOrderItem& line = Line(0);
    EXPECT_EQ(line.Count, 2);
    EXPECT_EQ(line.ClosedCount, 0);
    EXPECT_EQ(line.Name, u"Pivo");
    EXPECT_EQ(line.Price, 45);
    EXPECT_EQ(line.Vat, 21);
    EXPECT_EQ(line.VatType, u"FULL");
    EXPECT_TRUE(Items().Changed());

    const TRestOrderItemButton& button = *line.ButtonItem;
    EXPECT_EQ(button.text(), u"Pivo");
    EXPECT_EQ(button.ItemsCount(), 2);
    EXPECT_EQ(button.AddingCountInfo(), u" (2 nové)");
    EXPECT_EQ(button.Price(), 45);
    EXPECT_EQ(button.BackColor(), QColor(0xFF, 0, 0));
    EXPECT_EQ(button.Tag(), 1);
    EXPECT_EQ(button.geometry(), QRect(0, 0, 425, H));
}

TEST_F(BillTest, UnknownProductsAndCountsBelowAThousandthAddNothing) {
    EXPECT_FALSE(fFrame.Add(99, 1, 0, false, false));
    EXPECT_FALSE(fFrame.Add(1, 0.0004L, 0, false, false));
    // A negative count would take items off a line already sent.
    AddSentLine(5, 1, 2);
    EXPECT_FALSE(fFrame.Add(1, -1, 0, false, false));
    ASSERT_EQ(Items().Count(), 1);
    EXPECT_EQ(Line(0).Count, 2);
}

TEST_F(BillTest, ANextCourseIsDrawnAboveTheEarlierOneBehindARule) {
    fFrame.Add(1, 1, 0, false, false);
    fFrame.SetNewGroup();
    fFrame.Add(1, 1, 0, false, false);

    ASSERT_EQ(Items().Count(), 2);
    EXPECT_EQ(Line(0).IDGroup, 0);
    EXPECT_EQ(Line(1).IDGroup, 1);
    EXPECT_EQ(TopOf(1), 0);
    // gap, rule, gap
    EXPECT_EQ(TopOf(0), H + S + (S + 1) + S);
    const auto dividers = Dividers();
    ASSERT_EQ(dividers.size(), 1u);
    EXPECT_EQ(dividers[0]->geometry(), QRect(0, H + S + S - 2, 425, 1));
}

TEST_F(BillTest, AProductAlreadySentMakesANewLineAboveTheSentBlock) {
    AddSentLine(5, 1, 2);
    fFrame.Add(1, 1, 0, false, false);

    ASSERT_EQ(Items().Count(), 2);
    EXPECT_EQ(Line(0).Count, 2);
    EXPECT_EQ(Line(1).Count, 1);
    EXPECT_EQ(TopOf(1), 0);
    EXPECT_EQ(TopOf(0), H + S + (S + 1) + S);
    EXPECT_EQ(Dividers().size(), 1u);
}

TEST_F(BillTest, AProductAddedWhileANewLineIsCheckedJoinsItsSubGroup) {
    fFrame.Add(1, 1, 0, false, false);
    fFrame.Add(3, 1, 0, false, false);
    Tap(0);
    ASSERT_TRUE(Line(0).ButtonItem->Checked());
    fFrame.Add(2, 1, 0, false, false);

    ASSERT_EQ(Items().Count(), 3);
    EXPECT_EQ(Line(0).IDSubGroupX, 1);
    EXPECT_EQ(Line(0).ButtonItem->OrderItem().IDSubGroupX, 1);
    EXPECT_EQ(Line(1).IDSubGroupX, 0);
    EXPECT_EQ(Line(2).IDSubGroupX, 1);
    // The sub-group is drawn together, without a gap; the other line follows.
    EXPECT_EQ(TopOf(0), 0);
    EXPECT_EQ(TopOf(2), H);
    EXPECT_EQ(TopOf(1), 2 * H + S);

    // A checked line that already has a sub-group hands it on.
    fFrame.Add(3, 2, 0, false, false);
    EXPECT_EQ(Line(3).IDSubGroupX, 1);
    EXPECT_EQ(fFrame.GetNextSubGroup(), 2);
}

TEST_F(BillTest, TwoHalfPortionsAreOneLineWithANegativeProduct) {
    fFrame.Add(1, 1, 0, true, false);
    fFrame.Add(1, 1, 0, true, false);
    fFrame.Add(1, 1, 0, false, false);

    ASSERT_EQ(Items().Count(), 2);
    const TFrameDataOrderItem& half = Line(0);
    EXPECT_EQ(half.Count, 2);
    EXPECT_EQ(half.IDProduct, -1);
    EXPECT_TRUE(half.IsHalf);
    EXPECT_EQ(half.Name, u"Pivo");
    EXPECT_EQ(half.Price, 25);
    EXPECT_EQ(half.ButtonItem->text(), u"1/2 - Pivo");
    EXPECT_EQ(half.ButtonItem->Tag(), -1);
    EXPECT_EQ(Line(1).Price, 45);
}

TEST_F(BillTest, AKeyedCountIsKeptToThreeDecimals) {
    fFrame.Add(1, 2.3456L, 0, false, false);
    EXPECT_EQ(Line(0).Count, Extended(2346) / 1000);
}

TEST_F(BillTest, AddingTenThousandCrownsAsksFirst) {
    struct Case {
        Extended amount;
        QMessageBox::StandardButton answer;
        bool asked;
        bool added;
    };
    for (const Case& c :
         {Case{10000, QMessageBox::Abort, true, false}, Case{10000, QMessageBox::Yes, true, true},
          Case{9999.99L, QMessageBox::Yes, false, true}}) {
        fFrame.ClearFrame();
        BoxRecorder boxes(c.answer);
        EXPECT_EQ(fFrame.Add(0, c.amount, 0, false, false), c.added);
        EXPECT_EQ(Items().Count(), c.added ? 1 : 0);
        ASSERT_EQ(boxes.boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.boxes[0].text, u"Přidáváte za hodnotu "_s + DisplayPrice(10000) +
                                               u". Opravdu chcete přidat takové množství?"_s);
            EXPECT_EQ(boxes.boxes[0].buttons, QMessageBox::Yes | QMessageBox::Abort);
        }
    }
    // The ad-hoc product: its count is the amount, at the full VAT rate.
    EXPECT_EQ(Line(0).Name, u"Ostatní");
    EXPECT_EQ(Line(0).Price, 1);
    EXPECT_EQ(Line(0).VatType, u"FULL");
    EXPECT_EQ(Line(0).ButtonItem->BackColor(), QColor(0xE8, 0x8A, 0x06));
}

TEST_F(BillTest, ADiscountOnTwoOfFiveItemsSplitsTheLine) {
    fFrame.Add(1, 5, 0, false, false);
    Items().AddDiscount(&Line(0), 2, u"%"_s, 10);

    ASSERT_EQ(Items().Count(), 2);
    EXPECT_EQ(Line(0).Count, 3);
    EXPECT_TRUE(Line(0).DiscountType.isEmpty());
    const TFrameDataOrderItem& discounted = Line(1);
    EXPECT_EQ(discounted.Count, 2);
    EXPECT_EQ(discounted.DiscountType, u"%");
    EXPECT_EQ(discounted.Discount, 10);
    EXPECT_EQ(discounted.RealDiscount, 9);
    EXPECT_EQ(discounted.DiscountCreatedBy, 7);
    EXPECT_EQ(discounted.ButtonItem->DiscountInfo(), u" - 10%");
    EXPECT_EQ(discounted.ButtonItem->Discount(), 9);

    // One more item with the same discount joins that line, whose discount follows it.
    Items().AddDiscount(&Line(0), 1, u"%"_s, 10);
    ASSERT_EQ(Items().Count(), 2);
    EXPECT_EQ(Line(0).Count, 2);
    EXPECT_EQ(Line(1).Count, 3);
    EXPECT_EQ(Line(1).RealDiscount, Extended(13.5L));
    EXPECT_EQ(Items().GetFullPrice(), 212); // 225 - 13.5, to even
}

TEST_F(BillTest, LineDiscountsAreCappedAtTheUnitPriceOrAHundredPercent) {
    struct Case {
        QString type;
        Extended value;
        Extended stored;
    };
    for (const Case& c : {Case{u"%"_s, 150, 100}, Case{u"$"_s, 60, 45}, Case{u"$"_s, 20, 20}}) {
        fFrame.ClearFrame();
        fFrame.Add(1, 1, 0, false, false);
        Items().AddDiscount(&Line(0), 1, c.type, c.value);
        ASSERT_EQ(Items().Count(), 1);
        EXPECT_EQ(Line(0).Discount, c.stored) << c.type.toStdString();
    }
}

TEST_F(BillTest, ATableDiscountInPercentIsTakenFromTheGrossAmount) {
    fFrame.Add(2, 3, 0, false, false); // 450
    fFrame.Add(0, 50, 0, false, false);
    TFrameDataOrderItem& gulas = *Items().Find(Line(0));
    Items().AddDiscount(&gulas, 1, u"$"_s, 50);
    Items().AddDiscount(nullptr, 0, u"%"_s, 10);

    ASSERT_EQ(Items().GetDiscounts().size(), 1u);
    const TDataDiscount& discount = *Items().GetDiscounts()[0];
    EXPECT_EQ(discount.CreatedBy, 7);
    EXPECT_EQ(discount.IDDesk, 0);
    EXPECT_EQ(discount.RealDiscount, 50);
    EXPECT_EQ(Items().GetRealAmount(), 500);
    EXPECT_EQ(Items().GetSumDiscountOnProducts(), 50);
    EXPECT_EQ(Items().GetSumDiscountOnDesk(), 50);
    EXPECT_EQ(Items().GetFullPrice(), 400);

    Items().RemoveDiscount(discount);
    EXPECT_EQ(Items().GetFullPrice(), 450);
}

TEST_F(BillTest, RemovingItemsTakesOnlyNewItemsOfTheCheckedLine) {
    fFrame.Add(1, 3, 0, false, false);
    Tap(0);
    for (const Extended tooMany : {Extended(4), Extended(-1)}) {
        fFrame.RemoveSelectedProduct(tooMany);
        EXPECT_EQ(Line(0).Count, 3);
    }
    fFrame.RemoveSelectedProduct(1);
    EXPECT_EQ(Line(0).Count, 2);
    QPointer<TRestOrderItemButton> button = Line(0).ButtonItem;
    fFrame.RemoveSelectedProduct(2);
    EXPECT_EQ(Items().Count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(button.isNull());

    AddSentLine(5, 1, 2);
    Tap(0);
    fFrame.RemoveSelectedProduct(1);
    EXPECT_EQ(Line(0).Count, 2);
}

TEST_F(BillTest, CheckNextAndPrevMoveTheCheckRound) {
    for (int product : {1, 2, 3})
        fFrame.Add(product, 1, 0, false, false);
    const auto checks = [this] {
        std::vector<bool> checked;
        for (TFrameDataOrderItem* line : Lines())
            checked.push_back(line->ButtonItem->Checked());
        return checked;
    };
    fFrame.CheckNext();
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));

    Tap(2); // the bottom line
    fFrame.CheckNext();
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    fFrame.CheckPrev();
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, true}));
    fFrame.CheckPrev();
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
}

TEST_F(BillTest, ASelectOneBillKeepsOneCheckAndReportsTaps) {
    QSignalSpy taps(&fFrame, &TFrameOrder::LineClicked);
    fFrame.Add(1, 1, 0, false, false);
    AddSentLine(5, 2, 1);
    Tap(0);
    Tap(1);
    EXPECT_FALSE(Line(0).ButtonItem->Checked());
    EXPECT_TRUE(Line(1).ButtonItem->Checked());
    EXPECT_EQ(fFrame.GetSelectedOrderItemID(), 5);
    EXPECT_EQ(fFrame.GetSelectedProductID(), 2);
    ASSERT_EQ(taps.size(), 2);
    EXPECT_EQ(taps[0], (QList<QVariant>{true, true}));
    EXPECT_EQ(taps[1], (QList<QVariant>{true, false}));
    EXPECT_EQ(fFrame.GetSumPrizes(true), 150);

    fFrame.SetSelectOne(false);
    EXPECT_EQ(fFrame.GetSelectedOrderItem(), nullptr);
    Tap(0);
    EXPECT_TRUE(Line(0).ButtonItem->Checked());
    EXPECT_TRUE(Line(1).ButtonItem->Checked());

    fFrame.SetDisableChecking();
    EXPECT_FALSE(Line(0).ButtonItem->Checked());
    Tap(0);
    EXPECT_FALSE(Line(0).ButtonItem->Checked());
}

TEST_F(BillTest, ALineStaysDrawnAfterItsNoteOrItsPricesChange) {
    fFrame.Add(1, 1, 0, false, false);
    fFrame.Add(3, 1, 0, false, false);
    Line(0).SetNote(u"bez pěny"_s);
    EXPECT_EQ(Line(0).ButtonItem->Note(), u"bez pěny");
    EXPECT_EQ(Line(0).ButtonItem->OrderItem().Note, u"bez pěny");
    Items().ViewPricesTakeAway();
    EXPECT_EQ(Line(0).Price, 40);
    EXPECT_EQ(Line(0).Vat, 12);
    EXPECT_EQ(Line(0).ButtonItem->Price(), 40);

    fFrame.SetNewGroup();
    fFrame.Add(2, 1, 0, false, false);
    EXPECT_EQ(TopOf(2), 0);
    EXPECT_EQ(TopOf(0), H + S + (S + 1) + S);
    EXPECT_EQ(TopOf(1), TopOf(0) + H + S);
}

TEST_F(BillTest, TransferSidesCarryMoveKeysBesideEveryLine) {
    fFrame.SetMode(TFrameOrderMode::fmTransferToRight);
    QSignalSpy one(&fFrame, &TFrameOrder::MoveOneClicked);
    QSignalSpy all(&fFrame, &TFrameOrder::MoveAllClicked);
    fFrame.Add(1, 2, 0, false, false);
    const TFrameDataOrderItem& line = Line(0);
    EXPECT_EQ(line.ButtonItem->geometry(), QRect(0, 0, 425 - 2 * S - 2 * H, H));
    EXPECT_EQ(line.ButtonMoveOne->text(), u">");
    EXPECT_EQ(line.ButtonMoveOne->geometry(), QRect(425 - S - 2 * H, 0, H, H));
    EXPECT_EQ(line.ButtonMoveOne->BackColor(), QColor(0xE8, 0x8A, 0x06));
    EXPECT_EQ(line.ButtonMoveAll->text(), u">>");
    EXPECT_EQ(line.ButtonMoveAll->geometry(), QRect(425 - H, 0, H, H));
    EXPECT_EQ(line.ButtonMoveAll->BackColor(), QColor(0xCD, 0x4B, 0x27));
    QTest::mouseClick(line.ButtonMoveAll, Qt::LeftButton);
    EXPECT_EQ(one.size(), 0);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0][0].value<TRestActionButton*>(), line.ButtonMoveAll);
    EXPECT_EQ(line.ButtonMoveAll->OrderItem().IDProduct, 1);

    TFrameOrder left;
    left.resize(425, 529);
    left.SetMode(TFrameOrderMode::fmTransferToLeft);
    left.Add(1, 2, 0, false, false);
    const TFrameDataOrderItem& mirrored = *left.GetItems().Items()[0];
    EXPECT_EQ(mirrored.ButtonMoveAll->text(), u"<<");
    EXPECT_EQ(mirrored.ButtonMoveAll->x(), 0);
    EXPECT_EQ(mirrored.ButtonMoveOne->text(), u"<");
    EXPECT_EQ(mirrored.ButtonMoveOne->x(), H + S);
    EXPECT_EQ(mirrored.ButtonItem->geometry(), QRect(2 * (H + S), 0, 425 - 2 * S - 2 * H, H));
    EXPECT_EQ(mirrored.ButtonItem->BackColorPosition(), bcpRight);
}

TEST_F(BillTest, ClearClosedOnlyKeepsTheNewLocalLines) {
    AddSentLine(5, 1, 2);
    fFrame.Add(3, 1, 0, false, false);
    Items().SetNote(u"stůl u okna"_s);
    Items().ClearClosedOnly();
    ASSERT_EQ(Items().Count(), 1);
    EXPECT_EQ(Line(0).Name, u"Kofola");
    EXPECT_EQ(Items().GetNote(), u"stůl u okna");

    Items().ClearChanged();
    EXPECT_FALSE(Items().Changed());
    EXPECT_EQ(Line(0).ClosedCount, 1);
    Items().SetNote(u"stůl u dveří"_s);
    EXPECT_TRUE(Items().Changed());
    Items().Clear();
    EXPECT_FALSE(Items().Changed());
    EXPECT_TRUE(Items().GetNote().isEmpty());
}

TEST_F(BillTest, LinesThatDoNotFitLeaveRoomForTheScrollBar) {
    for (int i = 0; i < 7; ++i) {
        fFrame.SetNewGroup();
        fFrame.Add(1 + i % 3, 1, 0, false, false);
    }
    const int work = 425 - fFrame.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - S;
    EXPECT_EQ(fFrame.GetWorkWidth(), work);
    EXPECT_EQ(Line(0).ButtonItem->width(), work);
    EXPECT_EQ(fFrame.widget()->height(), 7 * H + 6 * (S + (S + 1) + S));
    EXPECT_TRUE(fFrame.verticalScrollBar()->maximum() > 0);
}
