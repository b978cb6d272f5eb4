#include "E2eTerminal.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "backoffice/printqueue/FormPrintQueue.h"
#include "backoffice/settings/FormUsersManager.h"
#include "core/LocalSettings.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "prints/BonTicket.h"
#include "prints/queue/PrintQueues.h"
#include "prints/report/PrinterList.h"
#include "prints/report/PrinterStatus.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/calculator/FrameCalculatorMini.h"
#include "screens/order/FrameOrder.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"
#include "signin/rfid/RFIDLoginForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A table when things go wrong: a printer that is not ready, a notification or a second tap
// while a message waits, a send the server refuses, a server that stops answering.
namespace {

constexpr int kLager = 1;     // bar, 59 Kč
constexpr int kHermelin = 38; // kitchen, 89 Kč

} // namespace

TEST(TableTrouble, AKitchenPrinterThatIsNotReadyStopsNeitherTheWaiterNorTheBar) {
    E2eTerminal terminal(QStringLiteral("127.0.0.161"));
    SetLocalSeting(QStringLiteral("OtherProductsPrintBons"), true);
    terminal.start();
    terminal.openTable(QStringLiteral("14"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 2);
    terminal.addProduct(kHermelin, 1);
    // The kitchen has a printer of its own, which is not ready.
    const QString kitchenFolder = terminal.server().printsFolder() + QStringLiteral("/kitchen");
    SetLocalSeting(QStringLiteral("BonsPrinter"), QStringLiteral("file:") + kitchenFolder);
    std::atomic<bool> kitchenReady = false;
    terminal.setPrinterStatus([&](const QString& aPrinter) {
        return aPrinter.endsWith(QStringLiteral("/kitchen")) && !kitchenReady ? int(psError) : 0;
    });

    BoxRecorder boxes;
    terminal.form().Keypad().ButtonCloseTable->click();
    EXPECT_TRUE(boxes.boxes.empty()) << "no box waits for the waiter";
    QMessageBox* problem = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            problem = terminal.form().findChild<QMessageBox*>(QStringLiteral("PrintProblemBox"));
            return problem != nullptr;
        },
        5000));
    EXPECT_TRUE(problem->text().contains(QStringLiteral("není připavena")))
        << problem->text().toStdString();
    EXPECT_TRUE(problem->text().contains(QStringLiteral("dokument: Bon")))
        << problem->text().toStdString();
    EXPECT_TRUE(terminal.form().StatusText().contains(QStringLiteral("Čeká na tisk")))
        << terminal.form().StatusText().toStdString();

    // While the ticket waits the server's notification of the table arrives and the waiter
    // taps again: nothing is sent or printed twice.
    TClientRequestDeskItems pushed;
    ASSERT_TRUE(pushed.ExecuteList(deskID));
    desk.RefreshSezOffline(pushed.Snapshot());
    terminal.form().Keypad().ButtonCloseTable->click();
    EXPECT_EQ(3, CountOnServer(deskID)); // sent once
    EXPECT_FALSE(desk.LastOrder().Exists);
    // The bar ticket printed meanwhile, with the lines it was asked with.
    const QStringList printed = terminal.printedFiles();
    ASSERT_EQ(1, printed.size()) << printed.join(u',').toStdString();
    const QString bar = PdfText(terminal.server().printsFolder() + u'/' + printed[0]);
    EXPECT_TRUE(bar.contains(QStringLiteral("ležák 12° 0,5 l"))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("2 Ks"))) << bar.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("Stůl: 14"))) << bar.toStdString();

    // A tap on the status bar's note and the settings manager's key open the waiting
    // documents.
    std::vector<int> listed;
    {
        ModalAnswer look([&](QDialog& aDialog) {
            listed.push_back(aDialog.findChild<QListWidget*>(QStringLiteral("ListJobs"))->count());
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(terminal.form().findChild<QWidget*>(QStringLiteral("FrameStatus")),
                          Qt::LeftButton);
        terminal.terminal().UsersManager().ButtonPrintQueue->click();
    }
    EXPECT_EQ(std::vector<int>({1, 1}), listed);

    // The kitchen ticket prints once its printer is ready, and the note goes.
    kitchenReady = true;
    terminal.terminal().PrintQueues().RetryNow(QString());
    EXPECT_TRUE(WaitUntil(
        [&] { return !terminal.form().StatusText().contains(QStringLiteral("Čeká na tisk")); },
        10000));
    const QStringList kitchenFiles = QDir(kitchenFolder).entryList(QDir::Files);
    ASSERT_EQ(1, kitchenFiles.size());
    const QString kitchen = PdfText(kitchenFolder + u'/' + kitchenFiles[0]);
    EXPECT_TRUE(kitchen.contains(QStringLiteral("Stůl: 14"))) << kitchen.toStdString();
}

// The send before a payment succeeds: the table asked for is paid, not the startup table.
TEST(TableTrouble, PayingUnsentLinesPaysTheOpenTableWithAllItsLines) {
    E2eTerminal terminal(QStringLiteral("127.0.0.162"));
    terminal.start();
    terminal.openTable(QStringLiteral("15"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 2);
    ASSERT_TRUE(terminal.form().MainBill().Changed());

    BoxRecorder boxes;
    ASSERT_TRUE(desk.CloseOrder(true, {}, desk.Bill().Revision()));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(deskID, desk.LastOrder().IDDesk);
    EXPECT_EQ(118, desk.LastOrder().Total);
    EXPECT_EQ(0, CountOnServer(deskID));
}

// Another terminal paid the table meanwhile: the waiter's addition goes onto a new bill of
// the table, which the waiter has not been shown, so nothing is paid.
TEST(TableTrouble, ATablePaidElsewhereIsNotPaidAgain) {
    E2eTerminal terminal(QStringLiteral("127.0.0.163"));
    terminal.start();
    terminal.openTable(QStringLiteral("16"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 1);
    desk.CloseDesk(false);
    TClientRequestOrders other; // another terminal pays the table meanwhile
    ASSERT_TRUE(other.ExecuteCreateByDesk(deskID, QStringLiteral("NORMAL"), QStringLiteral("CASH"),
                                          QString(), GetUser().ID));
    terminal.addProduct(kHermelin, 1);

    BoxRecorder boxes;
    EXPECT_FALSE(desk.CloseOrder(false, {}, desk.Bill().Revision()));
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("Stůl 16 byl mezitím zaplacen")))
        << boxes.boxes[0].text.toStdString();
    EXPECT_FALSE(desk.LastOrder().Exists);
    ASSERT_NE(nullptr, desk.GetDesk());
    EXPECT_NE(deskID, desk.GetDesk()->ID);
    EXPECT_EQ(1, CountOnServer(desk.GetDesk()->ID)); // the hermelín, on the table's new bill
    EXPECT_EQ(1u, terminal.form().MainBill().Lines().size());
}

TEST(TableTrouble, AServerThatStopsAnsweringIsToldAndNothingIsPaidOrPrinted) {
    E2eTerminal terminal(QStringLiteral("127.0.0.164"));
    terminal.start();
    terminal.openTable(QStringLiteral("17"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    terminal.addProduct(kLager, 1);
    terminal.server().stop();
    const int printedBefore = terminal.printedFiles().size();

    {
        BoxRecorder boxes;
        terminal.form().Keypad().ButtonCloseTable->click();
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ(kServerNotAnswering, boxes.boxes[0].text);
    }
    EXPECT_TRUE(terminal.form().MainBill().Changed());
    ASSERT_TRUE(WaitUntil(
        [&] {
            return terminal.form().StatusText().startsWith(QStringLiteral("Server neodpovídá"));
        },
        2000));

    // "Platba" sends first; nothing is sent, so nothing is paid.
    {
        BoxRecorder boxes;
        bool dialogShown = false;
        ModalAnswer payment(
            [&](QDialog&) {
                dialogShown = true;
                return int(QDialog::Rejected);
            },
            ModalAnswer::Expect::MayNotRun);
        terminal.form().Keypad().ButtonPlatba->click();
        EXPECT_FALSE(dialogShown);
        EXPECT_EQ(1u, boxes.boxes.size());
    }
    // "Uhradit" of a dialog already open: no receipt, the dialog stays open.
    {
        BoxRecorder boxes;
        TFormOrderChoicePayment& dialog = terminal.terminal().PaymentDialog();
        dialog.SetMainWindowHooks({&desk, {}});
        dialog.ClearForm();
        dialog.SetOrderItems(desk);
        dialog.setResult(0);
        dialog.ButtonPlatba->click();
        EXPECT_FALSE(desk.LastOrder().Exists);
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_TRUE(dialog.ButtonPlatba->isEnabled());
        EXPECT_EQ(1u, boxes.boxes.size());
    }
    EXPECT_EQ(printedBefore, terminal.printedFiles().size());

    // Back again: the next request clears the warning and the line goes out.
    terminal.server().start();
    BoxRecorder boxes;
    terminal.form().Keypad().ButtonCloseTable->click();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(terminal.form().MainBill().Changed());
    ASSERT_TRUE(WaitUntil(
        [&] { return terminal.form().StatusText().startsWith(QStringLiteral("Připojeno")); },
        2000));
}

// A short cash amount is never booked as the whole bill in cash: here the rest is paid in
// meal vouchers.
TEST(TableTrouble, ReceivedCashBelowTheTotalIsNeverBookedAsTheWhole) {
    E2eTerminal terminal(QStringLiteral("127.0.0.165"));
    terminal.start();
    terminal.openTable(QStringLiteral("18"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    terminal.addProduct(kLager, 2); // 118 Kč
    desk.CloseDesk(false);

    TFormOrderChoicePayment& dialog = terminal.terminal().PaymentDialog();
    dialog.SetMainWindowHooks({&desk, {}});
    dialog.ClearForm();
    dialog.SetOrderItems(desk);
    auto* received = dialog.findChild<TFrameCalculatorMini*>();
    ASSERT_NE(nullptr, received);
    for (TRestActionButton* key : {received->Button1, received->Button0, received->Button0})
        key->click();
    BoxRecorder rest(QMessageBox::Yes);
    dialog.ButtonPlatba->click();
    EXPECT_EQ(1u, rest.boxes.size());
    EXPECT_FALSE(desk.LastOrder().Exists);
    dialog.ButtonPlatbaStravenkami->click();
    dialog.ButtonPlatba->click();
    EXPECT_EQ(1u, rest.boxes.size());
    ASSERT_TRUE(desk.LastOrder().Exists);
    EXPECT_EQ((TPaymentParts{{QStringLiteral("CASH"), 100}, {QStringLiteral("TICKET"), 18}}),
              desk.LastOrder().Payments);
    ExpectReceiptOfOrder(terminal.lastReceipt(), desk.LastOrder());
}

// A damaged document found in the print queue is told in the status bar and listed in the
// queue's window, not only in the log; once seen there, the note goes.
TEST(TableTrouble, ADamagedQueuedDocumentIsToldInTheStatusBarAndTheQueueWindow) {
    E2eTerminal terminal(QStringLiteral("127.0.60.3"));
    terminal.start();
    TPrintQueues& queues = terminal.terminal().PrintQueues();
    QFile damaged(queues.Options().Folder + QStringLiteral("/0000000000001-000001.job"));
    ASSERT_TRUE(QDir().mkpath(queues.Options().Folder));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a job");
    damaged.close();
    queues.Load(); // as at the next start
    const QString note = QStringLiteral("Poškozené dokumenty tisku odloženy: 1");
    ASSERT_TRUE(WaitUntil([&] { return terminal.form().StatusText().contains(note); }, 5000))
        << terminal.form().StatusText().toStdString();

    QString listed;
    ModalAnswer answer([&listed](QDialog& aDialog) {
        auto& window = dynamic_cast<TFormPrintQueue&>(aDialog);
        if (window.ListJobs->count() > 0)
            listed = window.ListJobs->item(0)->text();
        window.ButtonClose->click();
        return aDialog.result();
    });
    QWidget* status = terminal.form().findChild<QWidget*>(QStringLiteral("FrameStatus"));
    ASSERT_NE(nullptr, status);
    QTest::mouseClick(status, Qt::LeftButton);
    EXPECT_TRUE(listed.contains(damaged.fileName() + QStringLiteral(".bad")))
        << listed.toStdString();
    EXPECT_FALSE(terminal.form().StatusText().contains(note));
}

TEST(TableTrouble, TheChipWindowClosesOnATapWithTheSameUserSignedIn) {
    E2eTerminal terminal(QStringLiteral("127.0.0.166"));
    terminal.start();
    const int user = GetUser().ID;
    bool hadCloseKey = false;
    QDialog* shown = nullptr;
    ModalAnswer chip([&](QDialog& aDialog) {
        shown = &aDialog;
        auto& window = dynamic_cast<TRFIDLoginFrom&>(aDialog);
        aDialog.show();
        hadCloseKey = window.ButtonClose && window.ButtonClose->isVisible() &&
                      window.ButtonClose->height() >= MessageBox::kButtonHeight;
        QTest::mouseClick(window.ButtonClose, Qt::LeftButton);
        return aDialog.result();
    });
    QTest::mouseClick(terminal.form().findChild<QLabel*>(QStringLiteral("Image3")), Qt::LeftButton);
    EXPECT_TRUE(hadCloseKey);
    EXPECT_EQ(user, GetUser().ID);
    EXPECT_TRUE(GetUser().Exists);
    ASSERT_NE(nullptr, shown);
    EXPECT_FALSE(shown->isVisible());
}

// A new till with no printer anywhere: the ticket and the receipt are told alike, nothing
// names a printer that is not there, and a manager is taken to the print settings.
TEST(TableTrouble, ATillWithNoPrinterSaysSoForEveryDocument) {
    for (const bool manager : {false, true}) {
        SCOPED_TRACE(manager ? "manager" : "waiter");
        E2eTerminal terminal(manager ? u"127.0.0.168"_s : u"127.0.0.167"_s, manager ? 1 : 2,
                             manager ? u"1111"_s : u"2222"_s);
        terminal.start();
        for (const QString& key :
             {u"BillsPrinter"_s, u"BonsPrinter"_s, u"BonsOtherProductsPrinter"_s})
            SetLocalSeting(key, QString());
        GetPrinterList().SetSource([] { return QStringList(); }, [] { return QString(); });
        terminal.openTable(u"3"_s);
        terminal.addProduct(kHermelin, 1);
        const int printedBefore = terminal.printedFiles().size();

        terminal.form().Keypad().ButtonCloseTable->click();
        QMessageBox* problem = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                problem =
                    terminal.form().findChild<QMessageBox*>(QStringLiteral("PrintProblemBox"));
                return problem && problem->isVisible();
            },
            5000));
        const QString ticketText = problem->text();
        EXPECT_TRUE(ticketText.startsWith(u"Tiskárna není nastavena"_s))
            << ticketText.toStdString();
        EXPECT_TRUE(ticketText.contains(u"Bon"_s)) << ticketText.toStdString();
        EXPECT_FALSE(ticketText.contains(u"CUPS"_s)) << ticketText.toStdString();
        EXPECT_EQ(manager, terminal.terminal().UsersManager().isVisible());
        problem->close();
        terminal.terminal().UsersManager().close();
        QApplication::processEvents();

        terminal.openTable(u"3"_s);
        ModalAnswer payment([](QDialog& aDialog) {
            dynamic_cast<TFormOrderChoicePayment&>(aDialog).ButtonPlatba->click();
            return aDialog.result();
        });
        terminal.form().Keypad().ButtonPlatba->click();
        ASSERT_TRUE(terminal.form().Desk().LastOrder().Exists);
        ASSERT_TRUE(WaitUntil(
            [&] {
                problem =
                    terminal.form().findChild<QMessageBox*>(QStringLiteral("PrintProblemBox"));
                return problem && problem->isVisible() && problem->text() != ticketText;
            },
            5000));
        EXPECT_TRUE(problem->text().startsWith(u"Tiskárna není nastavena"_s))
            << problem->text().toStdString();
        EXPECT_TRUE(problem->text().contains(u"Lístek"_s)) << problem->text().toStdString();
        EXPECT_EQ(printedBefore, terminal.printedFiles().size());
        // Nothing waits for a printer that does not exist.
        EXPECT_EQ(0, terminal.terminal().PrintQueues().Waiting());
        EXPECT_FALSE(terminal.form().StatusText().contains(u"Čeká na tisk"_s));
        GetPrinterList().SetSource({}, {});
    }
}

// The queue reports a failure from its thread; when the till gets to it the document has
// printed after all: no box tells of a queue that is already empty.
TEST(TableTrouble, AProblemReportedAfterTheDocumentPrintedShowsNoBox) {
    E2eTerminal terminal(u"127.0.0.169"_s);
    terminal.start();
    std::atomic<int> asked = 0;
    terminal.setPrinterStatus([&](const QString&) { return ++asked == 1 ? int(psError) : 0; });
    terminal.openTable(u"19"_s);
    terminal.addProduct(kHermelin, 1);
    terminal.form().Keypad().ButtonCloseTable->click();
    // The user-interface thread is busy meanwhile: the report waits in its event queue.
    const auto busyUntil = [](const std::function<bool()>& aCondition) {
        const QDeadlineTimer deadline(5000);
        while (!aCondition() && !deadline.hasExpired())
            QThread::msleep(5);
        return aCondition();
    };
    TPrintQueues& queues = terminal.terminal().PrintQueues();
    ASSERT_TRUE(busyUntil([&] {
        return asked >= 1 && !queues.State().empty() && queues.State()[0].Jobs[0].Attempts >= 1;
    }));
    queues.RetryNow(QString());
    ASSERT_TRUE(busyUntil([&] { return queues.Waiting() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(nullptr, terminal.form().findChild<QMessageBox*>(u"PrintProblemBox"_s));
}

// A table that does not open leaves nothing of its name on the keypad.
TEST(TableTrouble, ATableThatDoesNotOpenLeavesTheKeypadEmpty) {
    E2eTerminal terminal(u"127.0.0.170"_s);
    terminal.start();
    terminal.server().stop();
    BoxRecorder boxes;
    // As a tap on the map's table does.
    terminal.form().Keypad().EditInput->setText(u"Stůl 5"_s);
    terminal.form().Keypad().ButtonOpenTable->click();
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(terminal.form().Keypad().EditInput->text(), u"1"_s);
}
