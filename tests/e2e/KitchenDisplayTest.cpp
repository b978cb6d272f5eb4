#include "E2eTerminal.h"
#include "LoopbackAddresses.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/bill/DeskOperations.h"
#include "core/LocalSettings.h"
#include "shell/FormMain.h"

#include <QLabel>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// With the kitchen production on, a closed table's kitchen items go to the server's displays;
// when no display of their station is connected the till prints them itself under "ZÁLOHA",
// so that a dead screen never costs a dish.
namespace {

constexpr int kLager = 1;     // bar, not on the kitchen ticket
constexpr int kHermelin = 38; // kitchen
constexpr quint16 kDisplayPort = 3393;

QStringList backupTickets(E2eTerminal& terminal) {
    QStringList texts;
    for (const QString& file : terminal.printedFiles()) {
        const QString text = PdfText(terminal.server().printsFolder() + u'/' + file);
        if (text.contains(u"ZÁLOHA"_s))
            texts << text;
    }
    return texts;
}

} // namespace

TEST(KitchenDisplay, ATillPrintsTheKitchenItemsUnderZalohaOnlyWhileNoDisplayIsConnected) {
    const QString address = Loopback::Address(Loopback::Block::Displays, 20);
    E2eTerminal terminal(address, 2, u"2222"_s,
                         {u"--display-port"_s, QString::number(kDisplayPort)});
    SetLocalSeting(u"KitchenProduction"_s, true);
    terminal.start();
    terminal.openTable(u"12"_s);
    terminal.addProduct(kLager, 2);
    terminal.addProduct(kHermelin, 1);
    BoxRecorder boxes;
    terminal.form().Desk().CloseDesk(false);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text.toStdString();

    QStringList backups = backupTickets(terminal);
    ASSERT_EQ(backups.size(), 1) << terminal.printedFiles().join(u',').toStdString();
    EXPECT_TRUE(backups[0].contains(u"Nakládaný hermelín"_s)) << backups[0].toStdString();
    EXPECT_TRUE(backups[0].contains(u"12"_s)) << backups[0].toStdString();
    EXPECT_FALSE(backups[0].contains(u"ležák"_s)) << backups[0].toStdString();

    // A kitchen page is open now: the next send is the display's alone.
    QTcpSocket display;
    display.connectToHost(address, kDisplayPort);
    ASSERT_TRUE(display.waitForConnected(5000));
    display.write("GET /kds/kitchen/events HTTP/1.1\r\nHost: kds\r\n\r\n");
    QByteArray stream;
    ASSERT_TRUE(WaitUntil(
        [&] {
            display.waitForReadyRead(50);
            stream += display.readAll();
            return stream.contains("event: snapshot");
        },
        5000));
    terminal.openTable(u"12"_s);
    terminal.addProduct(kHermelin, 1);
    terminal.form().Desk().CloseDesk(false);
    ASSERT_TRUE(WaitUntil(
        [&] {
            display.waitForReadyRead(50);
            stream += display.readAll();
            return stream.contains("event: ticket");
        },
        5000));
    EXPECT_EQ(backupTickets(terminal).size(), 1);

    // The cook bumps it: the till that sent it says so until the waiter taps the notice.
    const qsizetype data = stream.lastIndexOf("data: ");
    const std::optional<JsonValue> ticket = JsonValue::parse(
        QString::fromUtf8(stream.mid(data + 6, stream.indexOf('\n', data) - data - 6)));
    ASSERT_TRUE(ticket && ticket->find(u"id"));
    ASSERT_TRUE(WaitUntil([&] { return terminal.server().listenersTaken() >= 1; }, 5000));
    QTcpSocket cook;
    cook.connectToHost(address, kDisplayPort);
    ASSERT_TRUE(cook.waitForConnected(5000));
    const QByteArray body = "{\"ticket\":" + ticket->find(u"id")->text().toLatin1() + '}';
    cook.write("POST /kds/kitchen/bump HTTP/1.1\r\nHost: kds\r\nContent-Type: application/json\r\n"
               "Content-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body);
    ASSERT_TRUE(cook.waitForReadyRead(5000));
    EXPECT_TRUE(cook.readAll().startsWith("HTTP/1.1 200"));
    auto* notice = terminal.form().findChild<QLabel*>(u"LabelNotice"_s);
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return notice->isVisible(); }, 5000));
    EXPECT_EQ(notice->text(), u"Stůl 12 – chod 1 je hotový"_s);
    QTest::mouseClick(notice, Qt::LeftButton);
    EXPECT_FALSE(notice->isVisible());
}
