/*
 * Tests how broadcast notifications from the server reach the till. The fixture installs
 * TBroadcastHooks whose lambdas report into its own fields, so a test sets which desk is open and
 * whether the map is shown, then calls HandleBroadcastNotification or pushes bytes over a real TCP
 * connection and counts what was applied. Messages are built in cp1250. The socket tests each
 * listen on their own loopback address at kBroadcastPort, open the broadcast session through the
 * client API, and check four things: joined and split messages arrive, the session reopens after
 * the server closes, keep-alive is set short, and a connect that never completes is given up.
 */
#include "ApiTestSupport.h"
#include "RawListener.h"
#include "api/BroadcastNotifications.h"
#include "api/ClientRequestDeskItems.h"
#include "api/DataModuleClientAPI.h"
#include "core/LocalSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each socket test uses a different loopback address, so listeners on the same kBroadcastPort do
// not collide.
const QHostAddress kServer(QStringLiteral("127.0.0.33"));

// Builds a pushed desk content with one item. extra is inserted just before the closing brace to
// add further fields.
QByteArray Notification(const QString& deskName, const QString& extra = {}) {
    return cp1250::encode(QString(
        uR"({"status":true,"desk_name":")"_s + deskName +
        uR"(","items":[{"id":"1","product_id":"5","count":"2"}],"note":"n")"_s + extra + u'}'));
}

// Runs the event loop until the condition holds or five seconds pass.
bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    // The short sleep between rounds keeps the wait from spinning. The condition is checked once
    // more on return, so a success at the last moment still counts.
    while (!condition() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return condition();
}

class Notifications : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        TBroadcastHooks hooks;
        // The hooks read the fixture's fields at call time, so a test changes their answers just
        // by assigning fOpenDesk or fMapVisible.
        hooks.IsDeskOpen = [this] { return !fOpenDesk.isEmpty(); };
        hooks.OpenDeskName = [this] { return fOpenDesk; };
        hooks.RefreshSezOffline = [this](const TClientRequestDeskItems& pushed,
                                         const QString& name) {
            fApplied << name;
            // -1 marks content that was pushed without an items list.
            fAppliedItems =
                pushed.Response.OrderItems ? int(pushed.Response.OrderItems->size()) : -1;
        };
        hooks.IsMapVisible = [this] { return fMapVisible; };
        hooks.RequestMapRefresh = [this] { ++fMapRefreshes; };
        SetBroadcastHooks(std::move(hooks));
    }
    void TearDown() override {
        // Installs empty hooks so no lambda capturing this fixture outlives it.
        SetBroadcastHooks({});
        ApiTest::TearDown();
    }

    // Points the home environment variable at the fixture's directory for as long as the fixture
    // lives.
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    QString fOpenDesk;
    QStringList fApplied;
    int fAppliedItems = 0;
    bool fMapVisible = false;
    int fMapRefreshes = 0;
};

} // namespace

TEST_F(Notifications, AnOpenDeskTakesTheContentPushedForItsName) {
    fOpenDesk = u"Stůl 5"_s;
    // "Stul 5" without the accent is applied to the open desk "Stůl 5", while "Stůl 15" is not. A
    // false status, a missing desk_name, truncated JSON and a top-level array are all ignored.
    const struct {
        QByteArray message;
        bool applied;
    } cases[] = {
        {Notification(u"Stul 5"_s), true},
        {Notification(u"Stůl 5"_s), true},
        {Notification(u"Stůl 15"_s), false},
        {cp1250::encode(uR"({"status":false,"desk_name":"Stůl 5"})"), false},
        {cp1250::encode(uR"({"status":true,"items":[]})"), false},
        {"{\"status\":true,\"desk_name\":", false},
        {"[1,2]", false},
    };
    for (const auto& c : cases) {
        fApplied.clear();
        HandleBroadcastNotification(c.message);
        EXPECT_EQ(fApplied.size(), c.applied ? 1 : 0) << c.message.toStdString();
    }
    HandleBroadcastNotification(Notification(u"Stul 5"_s));
    // fApplied receives the open desk's own name, not the spelling that was pushed.
    EXPECT_EQ(fApplied, QStringList{u"Stůl 5"_s});
    EXPECT_EQ(fAppliedItems, 1);
    // With a desk open, pushed content never refreshes the map.
    EXPECT_EQ(fMapRefreshes, 0);
}

// A finished kitchen ticket is told to the till that sent it, and only to that one; it is
// never taken for a desk's content.
TEST_F(Notifications, TheKitchensNoticeReachesTheTillThatSentTheTicket) {
    QStringList notices;
    TBroadcastHooks hooks;
    hooks.IsDeskOpen = [] { return true; };
    hooks.OpenDeskName = [] { return u"12"_s; };
    hooks.RefreshSezOffline = [this](const TClientRequestDeskItems&, const QString& name) {
        fApplied << name;
    };
    // Collects the notice texts that the handler builds from kitchen_done messages.
    hooks.KitchenDone = [&notices](const QString& notice) { notices << notice; };
    SetBroadcastHooks(std::move(hooks));
    const auto notice = [](const QString& device, const QString& desk, const QString& courses) {
        return cp1250::encode(QString(uR"({"kitchen_done":{"device_id":")"_s + device +
                                      uR"(","desk_name":")"_s + desk + uR"(","courses":")"_s +
                                      courses + uR"(","station":"kitchen"}})"_s));
    };
    // Only the DEV-1 notices are expected, so the DEV-2 one must be dropped. The bare desk name
    // "12" is shown with a prefix added, while "Terasa 3" stays as it is. The last message lacks a
    // desk and courses and gives no notice.
    HandleBroadcastNotification(notice(u"DEV-1"_s, u"12"_s, u"2"_s));
    HandleBroadcastNotification(notice(u"DEV-2"_s, u"12"_s, u"2"_s));
    HandleBroadcastNotification(notice(u"DEV-1"_s, u"Terasa 3"_s, u"1, 2"_s));
    HandleBroadcastNotification(cp1250::encode(uR"({"kitchen_done":{"device_id":"DEV-1"}})"_s));
    EXPECT_EQ(notices,
              (QStringList{u"Stůl 12 – chod 2 je hotový"_s, u"Terasa 3 – chod 1, 2 je hotový"_s}));
    EXPECT_TRUE(fApplied.isEmpty());
}

TEST_F(Notifications, WithNoDeskOpenTheMapIsMarkedWhenShown) {
    const QByteArray message = Notification(u"Stůl 5"_s);
    // No desk is open and the map is not shown, so nothing happens.
    HandleBroadcastNotification(message);
    fMapVisible = true;
    HandleBroadcastNotification(message); // "EnableMap" is off by default
    EXPECT_EQ(fMapRefreshes, 0);
    SetLocalSeting(u"EnableMap"_s, true);
    HandleBroadcastNotification(message);
    EXPECT_EQ(fMapRefreshes, 1);
    // With no desk open and the map shown and enabled, even text that is not JSON triggers a
    // refresh.
    HandleBroadcastNotification("not even JSON");
    EXPECT_EQ(fMapRefreshes, 2);
    fMapVisible = false;
    HandleBroadcastNotification(message);
    // Once the map is hidden, no further refresh is asked for.
    EXPECT_EQ(fMapRefreshes, 2);
    EXPECT_TRUE(fApplied.isEmpty());
}

TEST_F(Notifications, JoinedAndSplitMessagesAllArriveAndTheSessionReopens) {
    fOpenDesk = u"Stůl 5"_s;
    QTcpServer server;
    ASSERT_TRUE(server.listen(kServer, TDataModuleClientAPI::kBroadcastPort));
    ClientAPI().SetServerIP(kServer.toString());
    ClientAPI().Open(); // nothing listens for requests there; the address is set all the same
    ASSERT_TRUE(BroadcastClientAPI().OpenBroadcastSession());
    ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    // The socket counts as active only after the server has accepted it.
    ASSERT_TRUE(WaitFor([] { return BroadcastClientAPI().BcastSocketActive(); }));

    // This message carries an extra field whose string holds a "}" and is cut after 20 bytes. Once
    // the rest arrives, that brace inside the string must not end the value early.
    const QByteArray split = Notification(u"Stul 5"_s, uR"(,"x":"}")"_s);
    // Two whole messages and the start of a third go in one write. The two are applied at once,
    // and the third waits for its remaining bytes.
    peer->write(Notification(u"Stůl 5"_s) + Notification(u"Stul 5"_s) + split.left(20));
    peer->flush();
    ASSERT_TRUE(WaitFor([&] { return fApplied.size() == 2; }));
    peer->write(split.mid(20));
    peer->flush();
    ASSERT_TRUE(WaitFor([&] { return fApplied.size() == 3; }));

    // The server goes away: the session is down until the watchdog reopens it.
    peer->close();
    ASSERT_TRUE(WaitFor([] { return !BroadcastClientAPI().BcastSocketActive(); }));
    // The test reopens the session itself instead of waiting.
    ASSERT_TRUE(BroadcastClientAPI().OpenBroadcastSession());
    ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
    peer.reset(server.nextPendingConnection());
    peer->write(Notification(u"Stůl 5"_s));
    peer->flush();
    ASSERT_TRUE(WaitFor([&] { return fApplied.size() == 4; }));
}

namespace {

// Reads one integer option from the broadcast socket's descriptor. It gives -1 when getsockopt
// fails.
int SocketOption(int level, int name) {
    int value = -1;
    socklen_t size = sizeof value;
    const int fd = int(DataModuleClientAPI().BroadcastSocketDescriptor());
    return ::getsockopt(fd, level, name, &value, &size) == 0 ? value : -1;
}

} // namespace

// A server that loses power stays "connected" on this side: only keep-alive probes find
// out, and they must do so well before the system's two hours.
TEST_F(Notifications, ASilentServerIsWatchedByShortKeepAliveProbes) {
    const QHostAddress address(u"127.0.0.38"_s);
    QTcpServer server;
    ASSERT_TRUE(server.listen(address, TDataModuleClientAPI::kBroadcastPort));
    ClientAPI().SetServerIP(address.toString());
    ClientAPI().Open();
    ASSERT_TRUE(BroadcastClientAPI().OpenBroadcastSession());
    ASSERT_TRUE(WaitFor([] { return BroadcastClientAPI().BcastSocketActive(); }));
    ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> silent(server.nextPendingConnection());

    EXPECT_EQ(SocketOption(SOL_SOCKET, SO_KEEPALIVE), 1);
    const int idle = SocketOption(IPPROTO_TCP, TCP_KEEPIDLE);
    const int interval = SocketOption(IPPROTO_TCP, TCP_KEEPINTVL);
    const int count = SocketOption(IPPROTO_TCP, TCP_KEEPCNT);
    EXPECT_GT(idle, 0);
    EXPECT_GT(interval, 0);
    EXPECT_GT(count, 0);
    // idle + interval × count bounds how long a dead peer goes unnoticed. For example, 5 s idle
    // and 2 probes 5 s apart give 5 + 5 × 2 = 15, the most allowed.
    EXPECT_LE(idle + interval * count, 15) << idle << " " << interval << " " << count;
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(BroadcastClientAPI().BcastSocketActive()) << "silence alone ends nothing";
}

// A server that vanishes mid-connect (here: a listener whose backlog is full, so the
// connection never completes) must not count as a session, and the attempt is given up.
TEST_F(Notifications, AConnectionThatNeverCompletesIsNotActiveAndIsGivenUp) {
    RawListener listener("127.0.0.39", TDataModuleClientAPI::kBroadcastPort, 0);
    ASSERT_TRUE(listener.Listening());
    // The listener has backlog 0, and this plain connection takes the queue's room, so the
    // client's connect stays pending. It is kept open until the end of the test.
    const int filler = ConnectPlain("127.0.0.39", TDataModuleClientAPI::kBroadcastPort);
    ASSERT_GE(filler, 0);
    ClientAPI().SetServerIP(u"127.0.0.39"_s);
    ClientAPI().Open();

    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(BroadcastClientAPI().OpenBroadcastSession()) << "the attempt is under way";
    QThread::msleep(300);
    QCoreApplication::processEvents();
    // After 300 ms the socket is still connecting, and connecting must not count as an active
    // session.
    EXPECT_EQ(DataModuleClientAPI().BroadcastState(), QAbstractSocket::ConnectingState);
    EXPECT_FALSE(BroadcastClientAPI().BcastSocketActive());
    ASSERT_TRUE(WaitFor([] {
        return DataModuleClientAPI().BroadcastState() == QAbstractSocket::UnconnectedState;
    }));
    // It gives up after 3 s; a connection left to the system would hang for minutes.
    EXPECT_LT(elapsed.elapsed(), 10000);
    EXPECT_FALSE(BroadcastClientAPI().BcastSocketActive());

    // Room in the backlog again: the watchdog's next attempt gets through.
    ::close(listener.Accept(1000));
    ::close(filler);
    // The queued connection has been accepted and closed, and the filler has been closed, so the
    // backlog has room before this new attempt.
    ASSERT_TRUE(BroadcastClientAPI().OpenBroadcastSession());
    EXPECT_TRUE(WaitFor([] { return BroadcastClientAPI().BcastSocketActive(); }));
}
