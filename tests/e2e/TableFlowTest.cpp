/*
 * Drives one E2eTerminal and its server through the main form, as a waiter would: open a table,
 * add products, then send, pay or write notes. Results are checked in three places: the terminal's
 * local bill, the server's copy of the desk (read back through OnServer or a desk-items request),
 * and the text of the PDFs printed into the server's prints folder. A ModalAnswer lambda plays the
 * part of the user in the modal dialog that the next click opens. A BoxRecorder collects the
 * message boxes shown while it lives and gives the answers it was built with, in order.
 */
#include "E2eTerminal.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "core/LocalSettings.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/calculator/FrameCalculatorMini.h"
#include "screens/order/FrameOrder.h"
#include "screens/summary/FormOrderNote.h"
#include "screens/summary/FrameDeskNoteSummary.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Product IDs on the test server; the prices in the comments are what the totals below are worked
// from.
constexpr int kLager = 1;     // bar, 59 Kč
constexpr int kWater = 8;     // bar
constexpr int kHermelin = 38; // kitchen, 89 Kč

// What the server holds for the table now.
struct ServerDesk {
    // The sum of Count over every line of the desk.
    Extended count = 0;
    int lines = 0;
};

// Reads the desk's lines from the server. A failed request or a missing line list also gives zero
// count and zero lines.
ServerDesk OnServer(int aDeskID) {
    TClientRequestDeskItems request;
    ServerDesk desk;
    if (request.ExecuteList(aDeskID) && request.Response.OrderItems) {
        for (const auto& line : *request.Response.OrderItems) {
            desk.count += line->Count;
            ++desk.lines;
        }
    }
    return desk;
}

} // namespace

TEST(TableFlow, ClosingATableSendsItPrintsTheTicketsAndReloadsTheLinesAsSent) {
    E2eTerminal terminal(QStringLiteral("127.0.0.141"));
    // The setting is set before start(), so the terminal starts up with it.
    SetLocalSeting(QStringLiteral("OtherProductsPrintBons"), true);
    terminal.start();
    terminal.openTable(QStringLiteral("12"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    EXPECT_EQ(QStringLiteral("12"), desk.DeskName());
    EXPECT_TRUE(terminal.form().DeskOpened());
    const int deskID = desk.GetDesk()->ID;

    terminal.addProduct(kLager, 2);
    terminal.addProduct(kHermelin, 1);
    TBill& items = terminal.form().MainBill();
    ASSERT_TRUE(items.Changed());

    BoxRecorder boxes;
    // Sends the desk without paying it. Afterwards the local bill is reloaded from the server, so
    // it no longer counts as changed.
    desk.CloseDesk(false);
    // gtest builds the streamed message only when the check fails, so front() is reached only when
    // a box was recorded.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text.toStdString();
    EXPECT_FALSE(items.Changed());
    ASSERT_EQ(2u, items.Lines().size());
    for (const auto& line : items.Lines()) {
        // A line reloaded from the server has a nonzero ID.
        EXPECT_NE(0, line->ID); // the server's copy
        EXPECT_EQ(line->Count, line->ClosedCount);
    }
    // 2 lagers + 1 hermelín = 3.
    EXPECT_EQ(3, OnServer(deskID).count);
    // The kitchen ticket, then the bar ticket.
    const QStringList printed = terminal.printedFiles();
    // The checks rely on printedFiles listing the kitchen ticket before the bar ticket.
    ASSERT_EQ(2, printed.size()) << printed.join(u',').toStdString();
    const QString kitchen = PdfText(terminal.server().printsFolder() + u'/' + printed[0]);
    const QString bar = PdfText(terminal.server().printsFolder() + u'/' + printed[1]);
    EXPECT_TRUE(kitchen.contains(QStringLiteral("KUCHYNĚ"))) << kitchen.toStdString();
    EXPECT_TRUE(kitchen.contains(QStringLiteral("Nakládaný hermelín"))) << kitchen.toStdString();
    EXPECT_FALSE(kitchen.contains(QStringLiteral("ležák"))) << kitchen.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("BAR"))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("Stůl: 12"))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("ležák 12° 0,5 l"))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("2 Ks"))) << bar.toStdString();
    EXPECT_FALSE(bar.contains(QStringLiteral("hermelín"))) << bar.toStdString();
    ASSERT_FALSE(terminal.form().GetTimeline().Entries().empty());
    EXPECT_EQ(QStringLiteral("Zavřen upravený stůl 12"),
              terminal.form().GetTimeline().Entries().back().action);

    // Nothing new: the "Zavřít stůl" key only goes back to the startup table.
    terminal.form().Keypad().ButtonCloseTable->click();
    // Still two files: the click printed nothing new.
    EXPECT_EQ(2, terminal.printedFiles().size());
    EXPECT_NE(QStringLiteral("12"), desk.DeskName());
    EXPECT_FALSE(terminal.form().DeskOpened());
}

// Another terminal paid the table while this waiter added to it: the additions go onto a new
// bill of the same table, and the waiter is told.
TEST(TableFlow, ATablePaidElsewhereTakesTheNewItemsOnANewBill) {
    E2eTerminal terminal(QStringLiteral("127.0.0.142"));
    terminal.start();
    terminal.openTable(QStringLiteral("9"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    terminal.addProduct(kLager, 1);
    desk.CloseDesk(false);
    // Another terminal pays the table meanwhile.
    TClientRequestOrders pay;
    ASSERT_TRUE(pay.ExecuteCreateByDesk(desk.GetDesk()->ID, QStringLiteral("NORMAL"),
                                        QStringLiteral("CASH"), QString(), GetUser().ID));
    ASSERT_TRUE(pay.Response.Status);

    // Right after the other payment, the form still holds the desk that was just paid.
    const int paidID = desk.GetDesk()->ID;
    terminal.addProduct(kWater, 1);
    BoxRecorder boxes;
    // This send finds the desk paid. The water goes onto a new bill of table 9 and a box tells the
    // waiter.
    desk.CloseDesk(false);
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("Stůl 9 byl mezitím zaplacen")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_FALSE(terminal.form().MainBill().Changed());
    ASSERT_NE(nullptr, desk.GetDesk());
    EXPECT_NE(paidID, desk.GetDesk()->ID);
    EXPECT_EQ(QStringLiteral("Stůl 9"), desk.DeskName());
    // The new bill holds only the water (count 1); the paid bill has nothing left on the server.
    EXPECT_EQ(1, OnServer(desk.GetDesk()->ID).count);
    EXPECT_EQ(0, OnServer(paidID).count);
}

TEST(TableFlow, PaymentDialogCreatesTheOrderPrintsTheReceiptAndReturnsToTheStartupTable) {
    E2eTerminal terminal(QStringLiteral("127.0.0.143"));
    terminal.start();
    terminal.openTable(QStringLiteral("4"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 2);
    terminal.addProduct(kHermelin, 1);

    QString shownTotal;
    // Picks card and take-away, checks that the dialog reports both, and pays. The returned result
    // becomes the dialog's exec result.
    ModalAnswer answer([&shownTotal](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderChoicePayment&>(aDialog);
        shownTotal = dialog.LabelCelkem->text();
        dialog.ButtonPlatbaKartou->click();
        dialog.ButtonOdberSsebou->click();
        EXPECT_EQ(QStringLiteral("CREDIT_CARD"), dialog.GetPaymentMethod());
        EXPECT_EQ(QStringLiteral("TAKEAWAY"), dialog.GetOrderType());
        dialog.ButtonPlatba->click();
        return dialog.result();
    });
    // Counted before the click so that only files printed by this payment are compared.
    const int printedBefore = terminal.printedFiles().size();
    terminal.form().Keypad().ButtonPlatba->click();

    EXPECT_EQ(QStringLiteral("207 Kč"), shownTotal); // 2 × 59 + 89
    EXPECT_TRUE(desk.LastOrder().Exists);
    EXPECT_EQ(printedBefore + 2, terminal.printedFiles().size()); // kitchen ticket, receipt
    ExpectReceiptOfOrder(terminal.lastReceipt(), desk.LastOrder());
    // Taken away: the hermelín is stored and printed at its take-away rate, 10 % (15 % eaten in).
    ASSERT_TRUE(desk.LastOrder().Items);
    for (const auto& item : *desk.LastOrder().Items) {
        EXPECT_TRUE(item->IsTakeAway);
        // Only the hermelín changes its rate when taken away; the lager stays at 21.
        EXPECT_EQ(item->IDProduct == kHermelin ? 10 : 21, item->Vat)
            << item->Name.str().toStdString();
    }
    const QString receipt = PdfText(terminal.lastReceipt());
    EXPECT_TRUE(receipt.contains(QStringLiteral("10 %"))) << receipt.toStdString();
    EXPECT_FALSE(receipt.contains(QStringLiteral("15 %"))) << receipt.toStdString();
    // The paid desk keeps no lines on the server.
    EXPECT_EQ(0, OnServer(deskID).lines);
    // The form has moved to another desk, or to none, which is read as ID 0.
    EXPECT_NE(deskID, desk.GetDesk() ? desk.GetDesk()->ID : 0);
    EXPECT_FALSE(terminal.form().DeskOpened());
}

// 100 Kč in cash on a 118 Kč bill: "Uhradit" asks whether the rest is paid another way.
// Going back pays nothing; taking it leaves 18 Kč to pay, by card. The order keeps both
// parts, the receipt names them and the day's sums count each in its method.
TEST(TableFlow, AShortCashPaymentIsCompletedByCard) {
    E2eTerminal terminal(QStringLiteral("127.0.60.1"));
    terminal.start();
    TClientRequestOrders before;
    // The sums are read before the payment, so only the change this payment makes is compared,
    // whatever the server held already.
    ASSERT_TRUE(before.ExecuteSumOrdersToByClose());
    terminal.openTable(QStringLiteral("14"));
    TDeskOperations& desk = terminal.form().Desk();
    terminal.addProduct(kLager, 2);

    // The first "Uhradit" gets No and the second gets Yes.
    BoxRecorder questions({QMessageBox::No, QMessageBox::Yes});
    ModalAnswer answer([&](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderChoicePayment&>(aDialog);
        // Keys 1, 0, 0 type 100 Kč received against a bill of 2 × 59 = 118 Kč.
        QTest::mouseClick(dialog.Keypad().Button1, Qt::LeftButton);
        QTest::mouseClick(dialog.Keypad().Button0, Qt::LeftButton);
        QTest::mouseClick(dialog.Keypad().Button0, Qt::LeftButton);
        dialog.ButtonPlatba->click(); // back
        EXPECT_FALSE(desk.LastOrder().Exists) << "going back pays nothing";
        EXPECT_FALSE(dialog.Split().Started());
        dialog.ButtonPlatba->click(); // the rest by another method
        EXPECT_EQ(QStringLiteral("Přijato: Hotově 100 Kč"), dialog.LabelParts->text());
        EXPECT_EQ(QStringLiteral("118 Kč"), dialog.LabelCelkem->text());
        // 118 − 100 = 18 Kč left to pay.
        EXPECT_EQ(QStringLiteral("18 Kč"), dialog.LabelKUhrade->text());
        EXPECT_EQ(QStringLiteral("CREDIT_CARD"), dialog.GetPaymentMethod());
        // Once the split has begun, take-away can no longer be chosen.
        EXPECT_FALSE(dialog.ButtonOdberSsebou->isEnabled());
        dialog.ButtonPlatba->click();
        return dialog.result();
    });
    terminal.form().Keypad().ButtonPlatba->click();

    ASSERT_EQ(2u, questions.boxes.size());
    for (const MessageBox::Request& question : questions.boxes)
        EXPECT_EQ(QStringLiteral("Přijato hotově 100 Kč z 118 Kč. Doplatit zbývajících 18 Kč "
                                 "jiným způsobem?"),
                  question.text);
    const TDataOrder& order = desk.LastOrder();
    ASSERT_TRUE(order.Exists);
    EXPECT_EQ(118, order.Total);
    EXPECT_EQ((TPaymentParts{{QStringLiteral("CASH"), 100}, {QStringLiteral("CREDIT_CARD"), 18}}),
              order.Payments);
    ExpectReceiptOfOrder(terminal.lastReceipt(), order);
    const QString receipt = PdfText(terminal.lastReceipt());
    EXPECT_TRUE(receipt.contains(QStringLiteral("Placeno: Hotově 100 Kč")))
        << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("Placeno: Kartou 18 Kč"))) << receipt.toStdString();
    TClientRequestOrders after;
    ASSERT_TRUE(after.ExecuteSumOrdersToByClose());
    // Cash grows by 100 and card by 18, and the whole grows by 118.
    EXPECT_EQ(before.Response.SumCash + 100, after.Response.SumCash);
    EXPECT_EQ(before.Response.SumCreditCard + 18, after.Response.SumCreditCard);
    EXPECT_EQ(before.Response.SumComplete + 118, after.Response.SumComplete);
}

TEST(TableFlow, QuickPaymentPaysInCashWithoutShowingTheDialog) {
    E2eTerminal terminal(QStringLiteral("127.0.0.144"));
    // Quick payment must be enabled in the settings before start() for its key to work.
    SetLocalSeting(QStringLiteral("EnableSpeedPayment"), true);
    terminal.start();
    terminal.openTable(QStringLiteral("6"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    terminal.addProduct(kLager, 1);
    // The key's enabled state is checked after FormResize.
    terminal.form().FormResize();
    ASSERT_TRUE(terminal.form().Keypad().ButtonRychlaPlatba->isEnabled());

    terminal.form().Keypad().ButtonRychlaPlatba->click(); // any modal dialog fails the test
    EXPECT_TRUE(desk.LastOrder().Exists);
    // The quick payment leaves the payment dialog on cash and a normal order.
    EXPECT_EQ(QStringLiteral("CASH"), terminal.terminal().PaymentDialog().GetPaymentMethod());
    EXPECT_EQ(QStringLiteral("NORMAL"), terminal.terminal().PaymentDialog().GetOrderType());
    const QStringList printed = terminal.printedFiles();
    // Only one file, since the only line is the lager.
    EXPECT_EQ(1, printed.size()); // the receipt: the lager prints no kitchen ticket
    ExpectReceiptOfOrder(terminal.lastReceipt(), desk.LastOrder());
}

TEST(TableFlow, TableNoteTypedInTheNoteDialogIsSentWithTheTableAndShownAfterTheReload) {
    E2eTerminal terminal(QStringLiteral("127.0.0.145"));
    terminal.start();
    terminal.openTable(QStringLiteral("9"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 1);
    TFrameOrder& bill = terminal.form().Bill();
    ModalAnswer answer([](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderNote&>(aDialog);
        // Clicking close stores the typed text as the note; the lambda then returns the dialog's
        // result.
        dialog.MemoText()->setPlainText(QStringLiteral("Platí každý zvlášť"));
        dialog.ButtonClose()->click();
        return dialog.result();
    });
    // With no line checked the key edits the table note.
    bill.CheckAll(false);
    ASSERT_TRUE(terminal.form().Keypad().ButtonPoznamka->isEnabled());
    terminal.form().Keypad().ButtonPoznamka->click();
    // A notification of the table before the send: the typed note must survive it.
    desk.RefreshSez();
    desk.CloseDesk(false);
    TClientRequestDeskItems request;
    ASSERT_TRUE(request.ExecuteList(deskID));
    // The server got the note with the send.
    EXPECT_EQ(QStringLiteral("Platí každý zvlášť"), request.Response.Note);
    // The bill reloaded after the send keeps the note, and it no longer counts as changed.
    EXPECT_EQ(QStringLiteral("Platí každý zvlášť"), terminal.form().MainBill().Note());
    EXPECT_FALSE(terminal.form().MainBill().Changed());
    auto* panel =
        terminal.form().findChild<TFrameDeskNoteSummary*>(QStringLiteral("FrameDeskNote"));
    ASSERT_NE(nullptr, panel);
    // The note panel is found by object name and must be shown with the note in it.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(QStringLiteral("Platí každý zvlášť"), panel->MemoText()->toPlainText());
}

// The kitchen ticket is printed from the bill before the send; the bill after the reload and
// the payment come from the server, so the line's note must make the round trip.
TEST(TableFlow, ALinesNoteIsKeptAfterTheTableIsSentAndReloaded) {
    E2eTerminal terminal(QStringLiteral("127.0.0.171"));
    terminal.start();
    terminal.openTable(QStringLiteral("11"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 2);
    TFrameOrder& bill = terminal.form().Bill();
    ModalAnswer answer([](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderNote&>(aDialog);
        dialog.MemoText()->setPlainText(QStringLiteral("bez pěny"));
        dialog.ButtonClose()->click();
        return dialog.result();
    });
    // With the new line checked, the key edits the line's note.
    const TBill& items = terminal.form().MainBill();
    // Clicking the line's button checks it, so the note key edits that line rather than the table.
    QTest::mouseClick(bill.GetItemButton(items.Lines().front()->Key), Qt::LeftButton);
    terminal.form().Keypad().ButtonPoznamka->click();
    // The note is on the local line before any send.
    ASSERT_EQ(QStringLiteral("bez pěny"), items.Lines().front()->Note.str());

    desk.CloseDesk(false);
    TClientRequestDeskItems request;
    ASSERT_TRUE(request.ExecuteList(deskID));
    ASSERT_TRUE(request.Response.OrderItems);
    ASSERT_EQ(1u, request.Response.OrderItems->size());
    EXPECT_EQ(QStringLiteral("bez pěny"), request.Response.OrderItems->front()->Note.str());

    // Reloads the bill from the server, so the note now comes from the server's copy.
    desk.RefreshSez();
    ASSERT_EQ(1u, items.Lines().size());
    const TBillLine& line = *items.Lines().front();
    // A reloaded line is no longer new, yet its note and its button's note survived the round
    // trip.
    EXPECT_FALSE(line.IsNew());
    EXPECT_EQ(QStringLiteral("bez pěny"), line.Note.str());
    EXPECT_EQ(QStringLiteral("bez pěny"), bill.GetItemButton(line.Key)->Note());
}
