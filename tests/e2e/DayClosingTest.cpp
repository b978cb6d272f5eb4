/*
 * Drives the day closing window end to end through the main form, against a real demo server.
 * Helpers pay a table through the server, collect the PDFs printed since a snapshot, and open the
 * closing window modally while a callback acts on it. The tests cover three cases. Offline, the
 * window shows unknown sums. A confirmed closing prints the closing and an optional tally,
 * restarts the kitchen numbering and can log out. A failed closing leaves everything as it was
 * until the server is back.
 */
#include "E2eTerminal.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "backoffice/closing/FormOrdersDeadline.h"
#include "core/LocalSettings.h"
#include "prints/queue/PrintQueues.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Product IDs from the seeded demo catalogue; the prices in the comments produce the expected sums
// below.
constexpr int kLager = 1;     // 59 Kč
constexpr int kTonic = 12;    // 42 Kč
constexpr int kHermelin = 38; // 89 Kč, a kitchen product

// Opens the table and adds aCount of the product. It closes the desk so the items reach the
// server, pays the whole desk as a NORMAL order with aMethod, and returns the form to its startup
// desk.
void Pay(E2eTerminal& aTerminal, const QString& aTable, int aProductID, int aCount,
         const QString& aMethod) {
    aTerminal.openTable(aTable);
    TDeskOperations& desk = aTerminal.form().Desk();
    {
        // Scoped so the Yes answer covers only the large-quantity question raised while the
        // product is added.
        BoxRecorder large(QMessageBox::Yes); // "Opravdu chcete přidat takové množství?"
        aTerminal.addProduct(aProductID, aCount);
    }
    desk.CloseDesk(false);
    ASSERT_EQ(aTable, desk.DeskName());
    // The order is created from what the server holds, so every item must be there before paying.
    ASSERT_EQ(aCount, CountOnServer(desk.GetDesk()->ID));
    TClientRequestOrders pay;
    ASSERT_TRUE(pay.ExecuteCreateByDesk(desk.GetDesk()->ID, QStringLiteral("NORMAL"), aMethod,
                                        QString(), GetUser().ID));
    ASSERT_TRUE(pay.Response.Status);
    desk.SetStartupDesk();
}

// The PDFs printed since aBefore, oldest first.
QStringList PrintedSince(E2eTerminal& aTerminal, const QStringList& aBefore) {
    // Waits for the print queues to settle, so a document still being written is not missed.
    EXPECT_TRUE(aTerminal.terminal().PrintQueues().WaitSettled(10000));
    QDir folder(aTerminal.server().printsFolder());
    QStringList texts;
    // Oldest first by file time; any file already named in aBefore is skipped, so only new prints
    // are read as text.
    const QStringList files = folder.entryList(QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& file : files)
        if (!aBefore.contains(file))
            texts << PdfText(folder.filePath(file));
    return texts;
}

// Opens the day closing with "Uzávěrka" and hands the window to aAct; returns its result.
int OpenDayClosing(E2eTerminal& aTerminal, const std::function<void(TFormOrdersDeadline&)>& aAct) {
    // Stays -1 when no modal dialog was answered.
    int result = -1;
    ModalAnswer answer([&](QDialog& aDialog) {
        // The modal dialog must be the closing window; otherwise the reference dynamic_cast throws
        // std::bad_cast.
        auto& dialog = dynamic_cast<TFormOrdersDeadline&>(aDialog);
        aAct(dialog);
        result = dialog.result();
        return result;
    });
    aTerminal.form().ButtonUzaverkaClick();
    return result;
}

} // namespace

// Sums received in an earlier opening are not the sums of now: nothing is printed from them.
TEST(DayClosing, OfflineShowsUnknownSumsAndOffersNeitherConfirmNorTally) {
    E2eTerminal terminal(QStringLiteral("127.0.0.200"), 1, QStringLiteral("1111"));
    terminal.start();
    OpenDayClosing(terminal, [](TFormOrdersDeadline& aDialog) {
        EXPECT_EQ(QStringLiteral("0 Kč"), aDialog.LabelSumComplete->text());
        EXPECT_TRUE(aDialog.ButtonPrintSlipTicket->isEnabled());
        aDialog.ButtonClose->click();
    });
    terminal.server().stop();
    // Records every message box from here on; the test ends by requiring that none appeared, from
    // the window or from F9.
    BoxRecorder boxes;
    OpenDayClosing(terminal, [](TFormOrdersDeadline& aDialog) {
        for (QLabel* label : aDialog.findChildren<QLabel*>()) {
            if (label->objectName().startsWith(QStringLiteral("LabelSum"))) {
                EXPECT_EQ(QStringLiteral("??"), label->text()) << label->objectName().toStdString();
            }
        }
        EXPECT_FALSE(aDialog.ButtonCloseOrders->isVisibleTo(&aDialog));
        EXPECT_FALSE(aDialog.ButtonPrintSlipTicket->isEnabled());
        aDialog.ButtonClose->click();
    });
    terminal.form().PrintSlipTicket(); // F9
    EXPECT_TRUE(terminal.printedFiles().isEmpty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(DayClosing, ConfirmClosesTheDayPrintsTicketsRestartsNumberingAndLogsOut) {
    E2eTerminal terminal(QStringLiteral("127.0.0.203"), 1, QStringLiteral("1111"));
    terminal.start();
    SetLocalSeting(QStringLiteral("BonCounter"), true);

    struct Case {
        const char* name;
        bool withSlip;
        bool logout;
    };
    // Two passes on one server flip the tally and logout settings. Each pass ends by closing its
    // new orders, so the next pass starts from an empty day.
    for (const Case c : {Case{"with tally, stays signed in", true, false},
                         Case{"without tally, logs out", false, true}}) {
        SCOPED_TRACE(c.name);
        SetLocalSeting(QStringLiteral("PrintWithSlip"), c.withSlip);
        SetLocalSeting(QStringLiteral("LogoutAfterDeadline"), c.logout);
        // Expected sums: 210 × 59 = 12 390 Kč in cash and 3 × 42 = 126 Kč by card, 12 516 Kč
        // together.
        Pay(terminal, QStringLiteral("41"), kLager, 210, QStringLiteral("CASH"));
        Pay(terminal, QStringLiteral("42"), kTonic, 3, QStringLiteral("CREDIT_CARD"));
        // A table another till pays while the window is open: 2 × 42 Kč in cash.
        terminal.openTable(QStringLiteral("45"));
        terminal.addProduct(kTonic, 2);
        terminal.form().Desk().CloseDesk(false);
        // Closed but not yet paid. It is paid from inside the window after the sums were read, so
        // it belongs to the closing but not to the window's first sums.
        const int paidMeanwhile = terminal.form().Desk().GetDesk()->ID;
        terminal.form().Desk().SetStartupDesk();
        // The kitchen counter starts at 7. The closing must reset it to 0, so the next kitchen
        // ticket shows 000, not 007.
        SetLocalSeting(QStringLiteral("BonNumber"), 7);
        QStringList before = terminal.printedFiles();
        const int signIns = terminal.signIns();

        // Answers Yes to every box, so the confirmation question passes; exactly one box is
        // expected.
        BoxRecorder boxes(QMessageBox::Yes);
        const int result = OpenDayClosing(terminal, [&](TFormOrdersDeadline& aDialog) {
            EXPECT_EQ(QStringLiteral("12 390 Kč"), aDialog.LabelSumCash->text());
            EXPECT_EQ(QStringLiteral("126 Kč"), aDialog.LabelSumCreditCard->text());
            EXPECT_EQ(QStringLiteral("0 Kč"), aDialog.LabelSumFoodVouchers->text());
            EXPECT_EQ(QStringLiteral("12 516 Kč"), aDialog.LabelSumComplete->text());
            EXPECT_EQ(QStringLiteral("12 516 Kč"), aDialog.LabelSumDeliveryNormal->text());
            EXPECT_EQ(QStringLiteral("0 ks"), aDialog.LabelSumStornoCount->text());
            // The tally ticket alone, from the sums just received.
            aDialog.ButtonPrintSlipTicket->click();
            // Only the tally is printed here, from the sums already shown; no closing happens yet.
            const QStringList slip = PrintedSince(terminal, before);
            ASSERT_EQ(1, slip.size());
            EXPECT_TRUE(slip[0].contains(QStringLiteral("VÝČETKA UZÁVĚRKY")));
            EXPECT_TRUE(slip[0].contains(QStringLiteral("12390 Kč"))) << slip[0].toStdString();
            // A new snapshot, so the closing's own prints are counted apart from the tally.
            before = terminal.printedFiles();
            // Pays table 45 as another till would: 2 × 42 = 84 Kč in cash, which brings the day to
            // 12 600 Kč.
            TClientRequestOrders elsewhere;
            ASSERT_TRUE(elsewhere.ExecuteCreateByDesk(paidMeanwhile, QStringLiteral("NORMAL"),
                                                      QStringLiteral("CASH"), QString(),
                                                      GetUser().ID));
            ASSERT_TRUE(aDialog.ButtonCloseOrders->isVisibleTo(&aDialog));
            aDialog.ButtonCloseOrders->click();
            // The window shows what was closed, the table paid meanwhile too.
            EXPECT_EQ(QStringLiteral("12 600 Kč"), aDialog.LabelSumComplete->text());
        });
        EXPECT_EQ(QDialog::Accepted, result);
        ASSERT_EQ(1u, boxes.boxes.size());
        // The question quotes the sum shown when it was asked (12 516), although the closing
        // covers 12 600.
        EXPECT_EQ(QStringLiteral("Opravdu uzavřít směnu? Celkem 12 516 Kč"), boxes.boxes[0].text);

        QStringList printed = PrintedSince(terminal, before);
        // The closing is always printed; the tally is printed with it only when PrintWithSlip is
        // on.
        ASSERT_EQ(c.withSlip ? 2 : 1, printed.size());
        // Printed one after the other by the queue, both files may carry the same time.
        std::stable_partition(printed.begin(), printed.end(), [](const QString& aText) {
            return aText.contains(QStringLiteral("UZÁVĚRKA SMĚNY"));
        });
        EXPECT_TRUE(printed[0].contains(QStringLiteral("UZÁVĚRKA SMĚNY")))
            << printed[0].toStdString();
        // The closing prints what it closed: the table paid meanwhile is on it.
        EXPECT_TRUE(printed[0].contains(QStringLiteral("12600 Kč"))) << printed[0].toStdString();
        // Three bills, for tables 41, 42 and 45. The kitchen count checked next is 1 only in the
        // second pass, because the table 43 ticket printed at the end of the first pass belongs to
        // the second day.
        EXPECT_TRUE(printed[0].contains(QRegularExpression(QStringLiteral("Počet účtů:\\s+3"))))
            << printed[0].toStdString();
        // The second case's day had one kitchen ticket printed.
        EXPECT_TRUE(printed[0].contains(QRegularExpression(
            QStringLiteral("Vytištěno kuch. bonů\\s+") + (c.logout ? u'1' : u'0'))))
            << printed[0].toStdString();
        if (c.withSlip) {
            EXPECT_TRUE(printed[1].contains(QStringLiteral("VÝČETKA UZÁVĚRKY")))
                << printed[1].toStdString();
            // 12 390 + 84 = 12 474 Kč: the cash of what was closed, table 45 included.
            EXPECT_TRUE(printed[1].contains(QStringLiteral("12474 Kč")))
                << printed[1].toStdString();
        }
        // The kitchen counter set to 7 is back at 0.
        EXPECT_EQ(0, GetLocalSetingInt(QStringLiteral("BonNumber")));
        const auto& timeline = terminal.form().GetTimeline().Entries();
        const bool closingNoted =
            std::any_of(timeline.begin(), timeline.end(), [](const TChange& aEntry) {
                return aEntry.action == QStringLiteral("Vytvořená uzávěrka");
            });
        EXPECT_TRUE(closingNoted || c.logout); // a log-out may have sent the timeline already

        if (c.logout) {
            // After the logout the form asks for a sign-in again, and the terminal's sign-in
            // callback logs the user back in, which raises the count by one.
            EXPECT_TRUE(WaitUntil([&] { return terminal.signIns() == signIns + 1; }, 5000));
            EXPECT_TRUE(WaitUntil([] { return GetUser().Exists; }, 5000));
        } else {
            EXPECT_EQ(signIns, terminal.signIns());
        }

        // The server's orders are closed: the next day starts from nothing.
        OpenDayClosing(terminal, [](TFormOrdersDeadline& aDialog) {
            // The server's orders were closed, so a new window sums nothing.
            EXPECT_EQ(QStringLiteral("0 Kč"), aDialog.LabelSumComplete->text());
            aDialog.ButtonClose->click();
        });

        // The kitchen numbering starts again at 000.
        const QStringList beforeKitchen = terminal.printedFiles();
        // A kitchen product prints a ticket when its desk is closed, numbered from the reset
        // counter.
        terminal.openTable(QStringLiteral("43"));
        terminal.addProduct(kHermelin, 1);
        terminal.form().Desk().CloseDesk(false);
        const QStringList kitchen = PrintedSince(terminal, beforeKitchen);
        ASSERT_EQ(1, kitchen.size());
        EXPECT_TRUE(kitchen[0].contains(QStringLiteral("000"))) << kitchen[0].toStdString();
        EXPECT_FALSE(kitchen[0].contains(QStringLiteral("007"))) << kitchen[0].toStdString();
        TClientRequestOrders pay;
        ASSERT_TRUE(pay.ExecuteCreateByDesk(terminal.form().Desk().GetDesk()->ID,
                                            QStringLiteral("NORMAL"), QStringLiteral("CASH"),
                                            QString(), GetUser().ID));
        terminal.form().Desk().SetStartupDesk();
        TClientRequestOrders close; // the next case starts from an empty day
        // Also closes the table 43 order, so its 89 Kč is not in the second pass's sums or bill
        // count.
        ASSERT_TRUE(close.ExecuteCloseNewOrders(GetUser().ID));
    }
}

// One window goes through a declined question and then three failing closings. After each failure
// the button, the window's result, the kitchen counter, the prints and the timeline must stay as
// they were. Once the server is back, the same window closes the day.
TEST(DayClosing, AFailedClosingKeepsTheWindowUsableAndChangesNothing) {
    E2eTerminal terminal(QStringLiteral("127.0.0.202"), 1, QStringLiteral("1111"));
    terminal.start();
    SetLocalSeting(QStringLiteral("LogoutAfterDeadline"), true);
    SetLocalSeting(QStringLiteral("PrintWithSlip"), true);
    SetLocalSeting(QStringLiteral("BonNumber"), 5);
    Pay(terminal, QStringLiteral("44"), kTonic, 2, QStringLiteral("CASH"));
    const int signIns = terminal.signIns();
    const QStringList before = terminal.printedFiles();

    // The question is answered "No" first, then always "Yes".
    BoxRecorder boxes({QMessageBox::No, QMessageBox::Yes});
    const int result = OpenDayClosing(terminal, [&](TFormOrdersDeadline& aDialog) {
        ASSERT_TRUE(aDialog.ButtonCloseOrders->isVisibleTo(&aDialog));
        aDialog.ButtonCloseOrders->click();
        // The No answer gives one box, and the window stays open with result 0.
        ASSERT_EQ(1u, boxes.boxes.size());
        // 2 × 42 = 84 Kč.
        EXPECT_EQ(QStringLiteral("Opravdu uzavřít směnu? Celkem 84 Kč"), boxes.boxes[0].text);
        EXPECT_EQ(0, aDialog.result());

        // The real user ID, restored after each failure because two of the causes overwrite it.
        const int user = GetUser().ID;
        struct Failure {
            const char* name;
            std::function<void()> cause;
            QString message;
        };
        const QString online = QStringLiteral("Potvrzení uzávěrky je možné provádět pouze online");
        // Causes are applied in sequence and only the user ID is undone. The managers-only setting
        // stays on and the server stays down, so the last failure happens with all of them in
        // effect.
        const Failure failures[] = {
            {"a user the server does not know", [] { GetUser().ID = 999; }, online},
            {"a waiter, with the closing kept to managers",
             [] {
                 SetLocalSeting(QStringLiteral("DeadlineManagersOnly"), true);
                 GetUser().ID = 2;
             },
             QStringLiteral("Uzávěrku může potvrdit jen vedoucí")},
            {"the server gone", [&] { terminal.server().stop(); }, online},
        };
        for (const Failure& failure : failures) {
            SCOPED_TRACE(failure.name);
            failure.cause();
            boxes.boxes.clear();
            aDialog.ButtonCloseOrders->click();
            // Two boxes per click: the question answered Yes, then the error.
            ASSERT_EQ(2u, boxes.boxes.size());
            EXPECT_EQ(failure.message, boxes.boxes[1].text);
            // The button keeps its caption and stays enabled, so the closing can be tried again.
            EXPECT_EQ(QStringLiteral("Potvrdit uzávěrku"), aDialog.ButtonCloseOrders->text());
            EXPECT_TRUE(aDialog.ButtonCloseOrders->isEnabled());
            EXPECT_TRUE(aDialog.ButtonClose->isEnabled());
            EXPECT_EQ(0, aDialog.result());
            GetUser().ID = user;
        }
        // Nothing of a successful closing happened: the counter is still 5, there are no prints
        // and no closing entry in the timeline.
        EXPECT_EQ(5, GetLocalSetingInt(QStringLiteral("BonNumber")));
        EXPECT_TRUE(PrintedSince(terminal, before).isEmpty());
        for (const TChange& entry : terminal.form().GetTimeline().Entries())
            EXPECT_NE(QStringLiteral("Vytvořená uzávěrka"), entry.action);

        // The server is back: the same window closes the day, by a manager.
        terminal.server().start();
        // With the user restored and the server back, this click succeeds and the window closes
        // Accepted.
        aDialog.ButtonCloseOrders->click();
    });
    EXPECT_EQ(QDialog::Accepted, result);
    EXPECT_EQ(0, GetLocalSetingInt(QStringLiteral("BonNumber")));
    // Both the closing and the tally are printed since PrintWithSlip is on; LogoutAfterDeadline
    // leads to one more sign-in.
    EXPECT_EQ(2, PrintedSince(terminal, before).size());
    EXPECT_TRUE(WaitUntil([&] { return terminal.signIns() == signIns + 1; }, 5000));
}
