#include "E2eTerminal.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "dialogs/discount/FormOrderDiscount.h"
#include "dialogs/discount/FrameOrdersDiscountsList.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "dialogs/transfer/FormDeskTransfer.h"
#include "orders/bill/Bill.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/order/FrameOrder.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// Two tills on one table: this terminal, and a second one in a process of its own with its own
// settings home, both signed in to one server.
namespace {

constexpr int kLager = 1; // 59 Kč
constexpr int kWater = 8;
constexpr int kHermelin = 38; // 89 Kč

class PeerTerminal {
public:
    explicit PeerTerminal(const QString& aAddress) {
        const QDir home(fHome.path());
        home.mkpath(u"prints"_s);
        home.mkpath(u"data"_s);
        const QDir reports(QString::fromUtf8(TAVERNICA_REPORTS_DIR));
        for (const QString& name : reports.entryList({u"*.fr3"_s}, QDir::Files))
            QFile::copy(reports.filePath(name), home.filePath(name));
        QFile ini(home.filePath(u"Tavernica.ini"_s));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        const QString prints = u"file:"_s + home.filePath(u"prints"_s);
        ini.write((u"[Seting]\nServer="_s + aAddress + u"\nPort=3333\nAppDir="_s +
                   home.filePath(u"data"_s) + u"\nBillsPrinter="_s + prints + u"\nBonsPrinter="_s +
                   prints + u"\nBonsOtherProductsPrinter="_s + prints + u'\n')
                      .toUtf8());
        ini.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TAVERNICA_HOME"_s, home.path());
        environment.insert(u"TAVERNICA_MACHINE_STORE"_s, home.filePath(u"machine.ini"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        fProcess.setProcessEnvironment(environment);
        fProcess.setWorkingDirectory(home.path());
        fProcess.start(QString::fromUtf8(TAVERNICA_PEER_TERMINAL_PATH), {aAddress});
        EXPECT_TRUE(fProcess.waitForStarted(5000));
        EXPECT_EQ(u"ready"_s, ReadLine()) << fProcess.readAllStandardError().toStdString();
    }

    ~PeerTerminal() {
        fProcess.write("quit\n");
        if (!fProcess.waitForFinished(10000))
            fProcess.kill();
    }

    // The command's answer: "ok" or "refused", what it showed, " | " and its boxes.
    QString Do(const QString& aCommand) {
        fProcess.write((aCommand + u'\n').toUtf8());
        return ReadLine();
    }

private:
    QString ReadLine() {
        const QDeadlineTimer deadline(30000);
        while (!fProcess.canReadLine() && !deadline.hasExpired() &&
               fProcess.state() == QProcess::Running)
            fProcess.waitForReadyRead(200);
        return QString::fromUtf8(fProcess.readLine()).trimmed();
    }

    QTemporaryDir fHome;
    QProcess fProcess;
};

std::map<int, Extended> OnServer(int aDeskID) {
    std::map<int, Extended> counts;
    TClientRequestDeskItems request;
    if (request.ExecuteList(aDeskID) && request.Response.OrderItems)
        for (const auto& line : *request.Response.OrderItems)
            counts[line->IDProduct] += line->Count;
    return counts;
}

Extended CountOn(const TBill& aBill, int aProductID) {
    Extended count = 0;
    for (const auto& line : aBill.Lines())
        if (line->IDProduct == aProductID)
            count += line->Count;
    return count;
}

} // namespace

// Both tills work on table 5 at once; each send takes the other's work as it is and adds its
// own, and this till's screen shows both as soon as the other's is sent.
TEST(TwoTills, SimultaneousEditsOfOneTableAreMerged) {
    E2eTerminal terminal(u"127.0.0.230"_s);
    terminal.start();
    PeerTerminal peer(terminal.server().address());
    terminal.openTable(u"5"_s);
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 2);

    ASSERT_TRUE(peer.Do(u"open 5"_s).startsWith(u"ok"_s));
    ASSERT_TRUE(peer.Do(u"add 38 1"_s).startsWith(u"ok"_s));
    ASSERT_TRUE(peer.Do(u"send"_s).startsWith(u"ok"_s));
    // The notification of the peer's send reaches this bill; the beers stay new on it.
    const TBill& bill = terminal.form().MainBill();
    ASSERT_TRUE(WaitUntil([&] { return CountOn(bill, kHermelin) == 1; }, 5000));
    EXPECT_EQ(2, CountOn(bill, kLager));
    EXPECT_TRUE(bill.Changed());

    // The peer adds again, and this till sends on a bill it has not been told of yet.
    ASSERT_TRUE(peer.Do(u"add 8 3"_s).startsWith(u"ok"_s));
    ASSERT_TRUE(peer.Do(u"send"_s).startsWith(u"ok"_s));
    BoxRecorder boxes;
    desk.CloseDesk(false);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text.toStdString();
    const std::map<int, Extended> expected{{kLager, 2}, {kHermelin, 1}, {kWater, 3}};
    EXPECT_EQ(expected, OnServer(deskID));
    EXPECT_FALSE(bill.Changed());
    ASSERT_TRUE(
        WaitUntil([&] { return peer.Do(u"lines"_s).contains(u"ležák 12° 0,5 l 2/2"_s); }, 5000));
}

// The bill in the payment dialog was shown before the other till sent a line: that payment is
// refused, the dialog shows the bill as it is now, and the payment made on it is what the
// receipt prints and the server keeps.
TEST(TwoTills, APaymentAfterTheOtherTillsChangeIsRefusedAndShowsTheNewBill) {
    E2eTerminal terminal(u"127.0.0.231"_s);
    terminal.start();
    PeerTerminal peer(terminal.server().address());
    terminal.openTable(u"6"_s);
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 1);
    desk.CloseDesk(false);

    int attempts = 0;
    QStringList shownTotals;
    QStringList refusals;
    ModalAnswer answer([&](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderChoicePayment&>(aDialog);
        shownTotals << dialog.LabelCelkem->text();
        // Meanwhile the other till adds a hermelín to the table.
        EXPECT_TRUE(peer.Do(u"open 6"_s).startsWith(u"ok"_s));
        EXPECT_TRUE(peer.Do(u"add 38 1"_s).startsWith(u"ok"_s));
        EXPECT_TRUE(peer.Do(u"send"_s).startsWith(u"ok"_s));
        BoxRecorder boxes;
        ++attempts;
        dialog.ButtonPlatba->click();
        for (const auto& box : boxes.boxes)
            refusals << box.text;
        EXPECT_NE(QDialog::Accepted, dialog.result());
        shownTotals << dialog.LabelCelkem->text();
        ++attempts;
        dialog.ButtonPlatba->click();
        return dialog.result();
    });
    const int printedBefore = terminal.printedFiles().size();
    terminal.form().Keypad().ButtonPlatba->click();

    EXPECT_EQ(2, attempts);
    ASSERT_EQ(1, refusals.size());
    EXPECT_TRUE(refusals[0].contains(u"změněn na jiném terminálu"_s)) << refusals[0].toStdString();
    EXPECT_EQ((QStringList{u"59 Kč"_s, u"148 Kč"_s}), shownTotals);
    ASSERT_TRUE(desk.LastOrder().Exists);
    EXPECT_EQ(148, desk.LastOrder().Total);
    EXPECT_TRUE(OnServer(deskID).empty());
    // The receipt of the order the server stored.
    const QStringList printed = terminal.printedFiles();
    ASSERT_EQ(printedBefore + 1, printed.size());
    ExpectReceiptOfOrder(terminal.lastReceipt(), desk.LastOrder());
}

// The other till pays the right-hand table while this one moves items onto it: the move is
// refused, and both tables stay whole on the screen and on the server.
TEST(TwoTills, AMoveRefusedOnOneSideLeavesBothTablesWhole) {
    E2eTerminal terminal(u"127.0.0.232"_s);
    terminal.start();
    PeerTerminal peer(terminal.server().address());
    ASSERT_TRUE(peer.Do(u"open 8"_s).startsWith(u"ok"_s));
    ASSERT_TRUE(peer.Do(u"add 8 1"_s).startsWith(u"ok"_s));
    ASSERT_TRUE(peer.Do(u"send"_s).startsWith(u"ok"_s));
    terminal.openTable(u"7"_s);
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int seven = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 3);
    desk.CloseDesk(false);
    int eight = 0;
    TClientRequestDesks list;
    ASSERT_TRUE(list.ExecuteList() && list.Response.Desks);
    for (const auto& other : *list.Response.Desks)
        if (other->Name.str() == u"Stůl 8"_s)
            eight = other->ID;
    ASSERT_NE(0, eight);

    QStringList refusals;
    ModalAnswer answer([&](QDialog& aDialog) {
        auto& transfer = dynamic_cast<TFormDeskTransfer&>(aDialog);
        transfer.ChoiceDeskRight(eight);
        EXPECT_TRUE(peer.Do(u"pay"_s).startsWith(u"ok"_s)); // table 8 is paid meanwhile
        BoxRecorder boxes;
        const TFrameOrder::TLineButtons& beer = transfer.FrameDeskLeft->Buttons().front();
        beer.MoveAll->click();
        for (const auto& box : boxes.boxes)
            refusals << box.text;
        EXPECT_EQ(3, CountOn(transfer.LeftSide().Bill(), kLager));
        EXPECT_EQ(0, CountOn(transfer.RightSide().Bill(), kLager));
        transfer.FrameCalculator->ButtonMoveItems->click();
        return int(QDialog::Accepted);
    });
    terminal.form().Keypad().ButtonMoveItems->click();
    ASSERT_EQ(1, refusals.size());
    EXPECT_FALSE(refusals[0].isEmpty());
    EXPECT_EQ((std::map<int, Extended>{{kLager, 3}}), OnServer(seven));
    EXPECT_TRUE(OnServer(eight).empty());
    TClientRequestOrders orders;
    ASSERT_TRUE(orders.ExecuteListNotClosed() && orders.Response.Orders);
    ASSERT_EQ(1u, orders.Response.Orders->size());
    const TDataOrder& paid = *orders.Response.Orders->front();
    ASSERT_TRUE(paid.Items);
    ASSERT_EQ(1u, paid.Items->size()); // the water alone
    EXPECT_EQ(kWater, paid.Items->front()->IDProduct);
}

// A discount given to a line, sent, cancelled while the other till's send arrives, and sent
// again: the server ends with the line whole and undiscounted, once.
TEST(TwoTills, ADiscountGivenCancelledAndSentReachesTheServerOnce) {
    E2eTerminal terminal(u"127.0.0.233"_s, 1, u"1111"_s);
    terminal.start();
    PeerTerminal peer(terminal.server().address());
    terminal.openTable(u"9"_s);
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    terminal.addProduct(kLager, 4);
    TBill& bill = terminal.form().MainBill();
    bill.AddLineDiscount(bill.Lines().front()->Key, 2, u"%"_s, 50);
    desk.CloseDesk(false);
    ASSERT_EQ(2u, bill.Lines().size());

    ASSERT_TRUE(peer.Do(u"open 9"_s).startsWith(u"ok"_s));
    ASSERT_TRUE(peer.Do(u"add 38 1"_s).startsWith(u"ok"_s));
    ModalAnswer answer([&](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderDiscount&>(aDialog);
        TFrameOrdersDiscountsList& list = dialog.DiscountsList();
        EXPECT_EQ(1u, list.Rows().size());
        // The other till's send arrives while the list is open.
        EXPECT_TRUE(peer.Do(u"send"_s).startsWith(u"ok"_s));
        WaitUntil([&] { return CountOn(bill, kHermelin) == 1; }, 5000);
        static_cast<QAbstractButton*>(list.CancelKey(0))->click();
        dialog.ButtonCancel->click();
        return dialog.result();
    });
    terminal.form().Bill().CheckAll(false);
    terminal.form().Keypad().ButtonSleva->click();
    desk.CloseDesk(false);

    TClientRequestDeskItems request;
    ASSERT_TRUE(request.ExecuteList(deskID) && request.Response.OrderItems);
    Extended lagers = 0;
    for (const auto& line : *request.Response.OrderItems) {
        EXPECT_TRUE(line->DiscountType.str().isEmpty()) << line->Name.str().toStdString();
        if (line->IDProduct == kLager)
            lagers += line->Count;
    }
    EXPECT_EQ(4, lagers);
    EXPECT_EQ((std::map<int, Extended>{{kLager, 4}, {kHermelin, 1}}), OnServer(deskID));
    TClientRequestDesks desks;
    ASSERT_TRUE(desks.ExecuteData(deskID) && desks.Response.Desk);
    EXPECT_EQ(4 * 59 + 89, desks.Response.Desk->_SumPrice);
}
