/*
 * End-to-end tests of moving items between tables and splitting a bill, run against a live server.
 * Tables are made by OrderAndSend through the main window's keypad. A keypad key then opens the
 * transfer or payment dialog modally, and a ModalAnswer callback drives that dialog and returns
 * its result code. After the dialog closes, each test checks the server through the request
 * classes, the printed files and the main form's timeline. The split-bill tests chain the transfer
 * dialog into the payment dialog inside the same callback, telling them apart by dynamic_cast.
 */
#include "E2eTerminal.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestDesks.h"
#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "core/LocalSettings.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "dialogs/transfer/FormDeskTransfer.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/map/FrameMap.h"
#include "screens/order/FrameOrder.h"
#include "screens/summary/FrameOrderSummary.h"
#include "shell/FormMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Moving items between two tables through the transfer window, against a real server.
namespace {

constexpr int kLager = 1;     // 59 Kč
constexpr int kHermelin = 38; // 89 Kč

// Opens the table by name, adds each (product, count) pair and closes the table, which sends it.
// It then lists the desks to find the ID by exact name. It returns 0 when the list fails or the
// name is not found; if several desks share the name, the last one listed wins.
int OrderAndSend(E2eTerminal& aTerminal, const QString& aName,
                 std::initializer_list<std::pair<int, int>> aItems) {
    TFormMain& form = aTerminal.form();
    form.Keypad().EditInput->setText(aName);
    form.Keypad().ButtonOpenTable->click();
    for (const auto& [product, count] : aItems)
        aTerminal.addProduct(product, count);
    form.Keypad().ButtonCloseTable->click();
    int id = 0;
    TClientRequestDesks list;
    if (list.ExecuteList() && list.Response.Desks)
        for (const auto& desk : *list.Response.Desks)
            if (desk->Name.str() == aName)
                id = desk->ID;
    return id;
}

// Returns -1 when the request fails or the server returns no desk. The first test relies on this
// to see that an emptied table is gone.
int SumOnServer(int aDeskID) {
    TClientRequestDesks request;
    return request.ExecuteData(aDeskID) && request.Response.Desk ? request.Response.Desk->_SumPrice
                                                                 : -1;
}

// Lines with a count of 0 are skipped, so a line whose units have all moved away reads as absent
// (nullptr).
const TBillLine* LineOf(TFrameOrder& aFrame, int aProductID) {
    for (const auto& line : aFrame.Bill()->Lines())
        if (line->IDProduct == aProductID && line->Count > 0)
            return line.get();
    return nullptr;
}

// The line's move key: ">" or "<" when not aAll, ">>" or "<<" when aAll.
TRestActionButton* MoveKey(TFrameOrder& aFrame, int aProductID, bool aAll) {
    // Returns nullptr when the product has no line with a positive count, or when no button row
    // carries that line's key.
    const TBillLine* line = LineOf(aFrame, aProductID);
    if (!line)
        return nullptr;
    for (const TFrameOrder::TLineButtons& buttons : aFrame.Buttons())
        if (buttons.Key == line->Key)
            return aAll ? buttons.MoveAll : buttons.MoveOne;
    return nullptr;
}

// Unlike LineOf, this adds up every line of the product, including lines at zero.
Extended CountOn(TFrameOrder& aFrame, int aProductID) {
    Extended count = 0;
    for (const auto& line : aFrame.Bill()->Lines())
        if (line->IDProduct == aProductID)
            count += line->Count;
    return count;
}

// Clears the keypad, then clicks one child button per decimal digit, found by name. For example,
// 12 clicks "Button1" and then "Button2".
void KeyCount(TFrameCalculator& aKeypad, int aCount) {
    aKeypad.ClearFrame();
    for (QChar digit : QString::number(aCount))
        aKeypad.findChild<TRestActionButton*>(u"Button"_s + digit)->click();
}

// Matches a substring anywhere in each entry's action text.
bool TimelineHas(TFormMain& aForm, const QString& aText) {
    for (const auto& entry : aForm.GetTimeline().Entries())
        if (entry.action.contains(aText))
            return true;
    return false;
}

} // namespace

TEST(Transfer, MovesOnlySavedUnitsWholeLinesAndSendsBothTablesWhenASideChanges) {
    E2eTerminal terminal(u"127.0.0.224"_s);
    terminal.start();
    TFormMain& form = terminal.form();
    const int second = OrderAndSend(terminal, u"Stůl 2"_s, {{kLager, 3}, {kHermelin, 2}});
    const int third = OrderAndSend(terminal, u"Stůl 3"_s, {{kLager, 1}});
    const int fourth = OrderAndSend(terminal, u"Stůl 4"_s, {{kLager, 1}});
    // Table 2 holds 3 × 59 + 2 × 89 = 355 and table 3 holds 59, so before is 414. Once everything
    // has moved, table 3 must hold exactly this amount.
    const int before = SumOnServer(second) + SumOnServer(third);
    const QStringList printedBefore = terminal.printedFiles();
    form.Keypad().EditInput->setText(u"Stůl 2"_s);
    form.Keypad().ButtonOpenTable->click();

    bool shown = false;
    // The callback runs while the dialog is modal; the int it returns becomes the dialog's result.
    ModalAnswer answer([&](QDialog& aDialog) -> int {
        auto& transfer = dynamic_cast<TFormDeskTransfer&>(aDialog);
        shown = true;
        EXPECT_EQ(u"Přesuny položek mezi stoly"_s, transfer.windowTitle());
        EXPECT_EQ(u"Stůl 2"_s, transfer.LabelDeskLeftName->text());
        transfer.ChoiceDeskRight(third);
        EXPECT_EQ(u"Stůl 3"_s, transfer.LabelDeskRightName->text());

        // 5 keyed, 3 saved: 3 move at once, as sent items, joining the lager already there.
        KeyCount(*transfer.FrameCalculator, 5);
        // All 3 saved lagers leave, even though 5 were keyed, so the source line drops to zero and
        // LineOf no longer finds it.
        MoveKey(*transfer.FrameDeskLeft, kLager, false)->click();
        EXPECT_EQ(nullptr, LineOf(*transfer.FrameDeskLeft, kLager));
        // Moved units arrive already saved: on every right-hand line, the count equals the closed
        // count.
        for (const auto& line : transfer.FrameDeskRight->Bill()->Lines())
            EXPECT_EQ(line->Count, line->ClosedCount);
        EXPECT_EQ(1 + 3, CountOn(*transfer.FrameDeskRight, kLager));
        EXPECT_EQ(4, CountOnServer(third));

        // A whole line of 2: the source gives up 2, the target takes 2.
        MoveKey(*transfer.FrameDeskLeft, kHermelin, true)->click();
        EXPECT_EQ(0, CountOn(*transfer.FrameDeskLeft, kHermelin));
        const TBillLine* moved = LineOf(*transfer.FrameDeskRight, kHermelin);
        if (!moved) {
            ADD_FAILURE() << "no moved line on the right";
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(2, moved->Count);
        EXPECT_EQ(2, moved->ClosedCount);
        EXPECT_NE(0, moved->ID); // the server's line now

        // Another table on the left: the moves are the server's already.
        transfer.ChoiceDeskLeft(fourth);
        // Switching the left table commits the moves. Table 3 now holds 1 + 3 lagers + 2 hermelíns
        // = 6, and table 2 holds nothing.
        EXPECT_EQ(0, CountOnServer(second));
        EXPECT_EQ(6, CountOnServer(third));
        EXPECT_EQ(u"Stůl 4"_s, transfer.LabelDeskLeftName->text());
        transfer.FrameCalculator->ButtonMoveItems->click(); // "Zavřít přesun položek"
        return int(QDialog::Accepted);
    });
    form.Keypad().ButtonMoveItems->click();
    ASSERT_TRUE(shown);
    // 4 × 59 + 2 × 89 = 414, which matches the sum taken before the moves.
    EXPECT_EQ(before, SumOnServer(third));
    // Emptied by the moves, the table the window closed over leaves the open tables.
    EXPECT_EQ(-1, SumOnServer(second));
    EXPECT_EQ(printedBefore, terminal.printedFiles()); // moved units print no ticket
    // The timeline must record the 3-unit move and name both tables with "=>".
    EXPECT_TRUE(TimelineHas(form, u"Přesun položky 3x "_s));
    EXPECT_TRUE(TimelineHas(form, u" mezi stoly Stůl 2 => Stůl 3"_s));
    // After the window closes, no table is open and the keypad holds no transfer template.
    EXPECT_FALSE(form.DeskOpened());
    EXPECT_FALSE(form.Keypad().TemplateToTransfer());
}

TEST(Transfer, ClosingWithoutAMoveSendsNothingAndAMoveWithoutATargetIsRefused) {
    E2eTerminal terminal(u"127.0.0.225"_s);
    terminal.start();
    TFormMain& form = terminal.form();
    const int second = OrderAndSend(terminal, u"Stůl 2"_s, {{kLager, 2}});
    const QStringList printedBefore = terminal.printedFiles();
    form.Keypad().EditInput->setText(u"Stůl 2"_s);
    form.Keypad().ButtonOpenTable->click();
    // The timeline length is noted so that the final loop inspects only the entries this dialog
    // adds.
    const qsizetype entries = form.GetTimeline().Entries().size();

    ModalAnswer answer([&](QDialog& aDialog) -> int {
        auto& transfer = dynamic_cast<TFormDeskTransfer&>(aDialog);
        EXPECT_EQ(u"Stůl 2"_s, transfer.LabelDeskLeftName->text());

        // Over the whole main window: a quarter of the width for the keypad, halves beside,
        // 5 pixels apart at this width.
        transfer.show();
        EXPECT_EQ(QSize(1280, 800), transfer.size());
        EXPECT_EQ(QRect(8, 8, 465, 54), transfer.PanelChoiceLeft->geometry());
        EXPECT_EQ(QRect(478, 70, 314, 700), transfer.FrameCalculator->geometry());
        EXPECT_EQ(QRect(797, 8, 470, 54), transfer.PanelChoiceRight->geometry());
        EXPECT_EQ(8, transfer.FrameDeskLeft->x());
        EXPECT_EQ(770, transfer.FrameDeskRightSummary->geometry().bottom() + 1);

        // A table the server does not give keeps the side's table, and says why.
        const QString right = transfer.LabelDeskRightName->text();
        {
            // The recorder is scoped so it collects only the box from the failed choice; the later
            // refusals go to the second recorder.
            BoxRecorder failed;
            transfer.ChoiceDeskRight(999999);
            EXPECT_EQ(1u, failed.boxes.size());
            EXPECT_FALSE(failed.boxes.empty() || failed.boxes[0].text.isEmpty());
        }
        EXPECT_EQ(right, transfer.LabelDeskRightName->text());

        // No table on the right: every move to the right is refused with the reason.
        transfer.GetDeskRight().ClearData();
        BoxRecorder boxes;
        MoveKey(*transfer.FrameDeskLeft, kLager, false)->click();
        MoveKey(*transfer.FrameDeskLeft, kLager, true)->click();
        EXPECT_EQ(2u, boxes.boxes.size());
        for (const auto& box : boxes.boxes)
            EXPECT_EQ(u"Vyberte stůl vpravo"_s, box.text);
        // Both refusals leave the source line at its original 2 units.
        EXPECT_EQ(2, LineOf(*transfer.FrameDeskLeft, kLager)->Count);
        transfer.FrameCalculator->ButtonMoveItems->click();
        return int(QDialog::Accepted);
    });
    form.Keypad().ButtonMoveItems->click();
    // Closing without a move must leave the server's count unchanged, print nothing and log no
    // "Zavřen upravený stůl" entry.
    EXPECT_EQ(2, CountOnServer(second));
    EXPECT_EQ(printedBefore, terminal.printedFiles());
    for (auto i = entries; i < qsizetype(form.GetTimeline().Entries().size()); ++i)
        EXPECT_FALSE(form.GetTimeline().Entries()[i].action.startsWith(u"Zavřen upravený stůl"_s))
            << form.GetTimeline().Entries()[i].action.toStdString();
}

TEST(Transfer, DraggingOneMapTableOntoAnotherOpensTheWindowWithBoth) {
    E2eTerminal terminal(u"127.0.0.226"_s);
    terminal.start();
    // The map is switched on only for this test and switched off again at its end.
    SetLocalSeting(u"EnableMap"_s, true);
    TFormMain& form = terminal.form();
    OrderAndSend(terminal, u"Stůl 1"_s, {{kLager, 1}});
    form.RefreshMap();
    // Deletes objects already queued with deleteLater, so the search below sees only the buttons
    // from the refreshed map.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TRestFoodButton* source = nullptr;
    TRestFoodButton* target = nullptr;
    for (auto* button : form.Map().findChildren<TRestFoodButton*>()) {
        if (button->text() == u"Stůl 1"_s)
            source = button;
        if (button->text() == u"Stůl 5"_s)
            target = button;
    }
    ASSERT_TRUE(source && target);
    QStringList sides;
    ModalAnswer answer([&](QDialog& aDialog) -> int {
        auto& transfer = dynamic_cast<TFormDeskTransfer&>(aDialog);
        sides << transfer.LabelDeskLeftName->text() << transfer.LabelDeskRightName->text();
        EXPECT_TRUE(LineOf(*transfer.FrameDeskLeft, kLager));
        transfer.FrameCalculator->ButtonMoveItems->click();
        return int(QDialog::Accepted);
    });
    // The target's centre is expressed in the source's coordinates, so press, move and release can
    // all be delivered to the source button as one drag.
    const QPoint over = source->mapFromGlobal(target->mapToGlobal(target->rect().center()));
    QTest::mousePress(source, Qt::RightButton, {}, source->rect().center());
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(source->mapToGlobal(over)),
                     Qt::NoButton, Qt::RightButton, {});
    QCoreApplication::sendEvent(source, &move);
    QTest::mouseRelease(source, Qt::RightButton, {}, over);
    // The dialog opens after the release, possibly not at once, so the test waits up to 5000 ms
    // for the callback to record both sides.
    EXPECT_TRUE(WaitUntil([&] { return !sides.isEmpty(); }, 5000));
    EXPECT_EQ((QStringList{u"Stůl 1"_s, u"Stůl 5"_s}), sides);
    // When the dialog closes, the map must come back into view.
    EXPECT_TRUE(WaitUntil([&] { return form.Map().isVisible(); }, 5000));
    SetLocalSeting(u"EnableMap"_s, false);
}

TEST(SplitBill, TheMovedLinesArePaidOnANewTableAndTheRestStaysOpen) {
    constexpr int kDarkLager = 3; // 55 Kč
    constexpr int kWater = 8;
    constexpr int kTonic = 12; // 42 Kč
    E2eTerminal terminal(u"127.0.0.227"_s);
    terminal.start();
    TFormMain& form = terminal.form();
    const int original = OrderAndSend(terminal, u"Stůl 6"_s,
                                      {{kLager, 1}, {kDarkLager, 1}, {kWater, 1}, {kTonic, 2}});
    // Already taken: the split takes " /3".
    OrderAndSend(terminal, u"Stůl 6 /2"_s, {{kWater, 1}});
    form.Keypad().EditInput->setText(u"Stůl 6"_s);
    form.Keypad().ButtonOpenTable->click();
    // Table 6 holds 4 lines: lager, dark lager, water and tonic.
    ASSERT_EQ(4u, form.MainBill().Lines().size());
    const int printedBefore = terminal.printedFiles().size();

    QStringList shown;
    int part = 0;
    ModalAnswer answer([&](QDialog& aDialog) -> int {
        if (auto* transfer = dynamic_cast<TFormDeskTransfer*>(&aDialog)) {
            shown << u"transfer"_s;
            EXPECT_EQ(u"Stůl 6"_s, transfer->LabelDeskLeftName->text());
            // Because "Stůl 6 /2" is taken, the split creates its new table with the next free
            // suffix.
            EXPECT_EQ(u"Stůl 6 /3"_s, transfer->LabelDeskRightName->text());
            part = transfer->GetDeskRight().ID;
            MoveKey(*transfer->FrameDeskLeft, kWater, true)->click();
            MoveKey(*transfer->FrameDeskLeft, kTonic, true)->click();
            transfer->FrameCalculator->ButtonMoveItems->click();
            return int(QDialog::Accepted);
        }
        auto& payment = dynamic_cast<TFormOrderChoicePayment&>(aDialog);
        shown << u"payment"_s;
        // The payment dialog shows only the 2 moved lines, water and tonic.
        EXPECT_EQ(2u, payment.OwnBill().Lines().size());
        payment.ButtonPlatbaKartou->click();
        payment.ButtonPlatba->click();
        return payment.result();
    });
    form.Keypad().ButtonRozdelitUcet->click();
    EXPECT_EQ((QStringList{u"transfer"_s, u"payment"_s}), shown);
    // Only the receipt is printed, which means the moved units send no new ticket.
    EXPECT_EQ(printedBefore + 1, terminal.printedFiles().size()); // the receipt alone
    ExpectReceiptOfOrder(terminal.lastReceipt(), form.Desk().LastOrder());
    // The split table is paid off, and the original keeps the lager and dark lager: 59 + 55 = 114.
    EXPECT_EQ(0, CountOnServer(part));
    EXPECT_EQ(2, CountOnServer(original));
    EXPECT_EQ(59 + 55, SumOnServer(original));
    // After the split, the terminal stays on the original table with it open.
    EXPECT_EQ(u"Stůl 6"_s, form.Desk().DeskName());
    EXPECT_TRUE(form.DeskOpened());
    EXPECT_EQ(2u, form.MainBill().Lines().size());
}

TEST(SplitBill, ThePaymentDialogsKeySplitsTheTableItShows) {
    E2eTerminal terminal(u"127.0.0.228"_s);
    terminal.start();
    TFormMain& form = terminal.form();
    OrderAndSend(terminal, u"Stůl 7"_s, {{kLager, 2}});
    form.Keypad().EditInput->setText(u"Stůl 7"_s);
    form.Keypad().ButtonOpenTable->click();
    QStringList shown;
    ModalAnswer answer([&](QDialog& aDialog) -> int {
        if (auto* transfer = dynamic_cast<TFormDeskTransfer*>(&aDialog)) {
            shown << transfer->LabelDeskLeftName->text() + u'|' +
                         transfer->LabelDeskRightName->text();
            transfer->FrameCalculator->ButtonMoveItems->click(); // nothing moved
            return int(QDialog::Accepted);
        }
        auto& payment = dynamic_cast<TFormOrderChoicePayment&>(aDialog);
        shown << u"payment"_s;
        EXPECT_TRUE(payment.ButtonRozdelitUcet->isVisibleTo(&payment));
        // The split key inside the payment dialog opens the transfer window for the table that
        // dialog shows.
        payment.ButtonRozdelitUcet->click();
        return payment.result();
    });
    form.Keypad().ButtonPlatba->click();
    // Nothing moved to the new table: no payment follows, the table stays open.
    EXPECT_EQ((QStringList{u"payment"_s, u"Stůl 7|Stůl 7 /2"_s}), shown);
    EXPECT_EQ(u"Stůl 7"_s, form.Desk().DeskName());
    EXPECT_EQ(1u, form.MainBill().Lines().size());
}

// "Platit >>" pays the table on the right, as the payment dialog shows it, and the window
// goes on with both tables as the server holds them.
TEST(Transfer, EachSidesPaymentKeyPaysThatSidesTable) {
    E2eTerminal terminal(u"127.0.0.229"_s);
    terminal.start();
    TFormMain& form = terminal.form();
    const int left = OrderAndSend(terminal, u"Stůl 10"_s, {{kLager, 2}});
    const int right = OrderAndSend(terminal, u"Stůl 11"_s, {{kHermelin, 1}});
    form.Keypad().EditInput->setText(u"Stůl 10"_s);
    form.Keypad().ButtonOpenTable->click();
    QStringList shown;
    ModalAnswer answer([&](QDialog& aDialog) -> int {
        if (auto* transfer = dynamic_cast<TFormDeskTransfer*>(&aDialog)) {
            transfer->ChoiceDeskRight(right);
            // The dialog on that key is the payment dialog, which shows the right-hand table's
            // lines only.
            transfer->FrameCalculator->ButtonMoveToRight->click(); // "Platit >>"
            // Once paid, the right side's bill is empty, while the left keeps its 2 lagers.
            EXPECT_TRUE(transfer->RightSide().Bill().IsEmpty());
            EXPECT_EQ(2, CountOn(*transfer->FrameDeskLeft, kLager));
            transfer->FrameCalculator->ButtonMoveItems->click();
            return int(QDialog::Accepted);
        }
        auto& payment = dynamic_cast<TFormOrderChoicePayment&>(aDialog);
        for (const auto& line : payment.OwnBill().Lines())
            shown << line->Name.str();
        payment.ButtonPlatba->click();
        return payment.result();
    });
    form.Keypad().ButtonMoveItems->click();
    EXPECT_EQ(QStringList{u"Nakládaný hermelín"_s}, shown);
    EXPECT_EQ(0, CountOnServer(right));
    EXPECT_EQ(2, CountOnServer(left));
    TClientRequestOrders orders;
    // The right table's payment must leave exactly one order that is not closed. That order must
    // belong to the right desk, and the last receipt must match it.
    ASSERT_TRUE(orders.ExecuteListNotClosed() && orders.Response.Orders);
    ASSERT_EQ(1u, orders.Response.Orders->size());
    EXPECT_EQ(right, orders.Response.Orders->front()->IDDesk);
    ExpectReceiptOfOrder(terminal.lastReceipt(), *orders.Response.Orders->front());
}
