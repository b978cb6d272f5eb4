#include "E2eServer.h"
#include "TerminalSession.h"
#include "api/BroadcastNotifications.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "platform/Cp1250.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

bool WaitFor(const std::function<bool()>& aCondition, int aTimeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!aCondition() && timer.elapsed() < aTimeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return aCondition();
}

int Connect(const QString& aHost, int aPort, bool aBlocking) {
    const int fd =
        ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (aBlocking ? 0 : SOCK_NONBLOCK), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(aPort));
    inet_pton(AF_INET, aHost.toLatin1().constData(), &to.sin_addr);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return fd;
}

// Peers that connect and say nothing, on the request port and on the notification port,
// from a thread of their own. A connection the server closes is opened again, at most a few
// hundred a second; everything ends with stop() or after a minute at the latest.
class IdlePeers {
public:
    IdlePeers(const QString& aHost, int aRequests, int aListeners)
        : fThread([this, aHost, aRequests, aListeners] { run(aHost, aRequests, aListeners); }) {}
    ~IdlePeers() { stop(); }

    void stop() {
        fStop = true;
        if (fThread.joinable())
            fThread.join();
    }
    int reopened() const { return fReopened; }
    bool established() const { return fEstablished; }

private:
    void run(const QString& aHost, int aRequests, int aListeners) {
        struct Peer {
            int port;
            int fd;
        };
        std::vector<Peer> peers;
        for (int i = 0; i < aRequests + aListeners; ++i) {
            const int port = i < aRequests ? 3333 : 3332;
            peers.push_back({port, Connect(aHost, port, false)});
        }
        fEstablished = true;
        QElapsedTimer timer;
        timer.start();
        std::vector<pollfd> polls(peers.size());
        char buffer[4096];
        while (!fStop && timer.elapsed() < 60000) {
            for (size_t i = 0; i < peers.size(); ++i)
                polls[i] = {peers[i].fd, POLLIN, 0};
            ::poll(polls.data(), polls.size(), 50);
            int budget = 20; // per round of 50 ms
            for (size_t i = 0; i < peers.size(); ++i) {
                if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(peers[i].fd, buffer, sizeof buffer, 0);
                if (n > 0 || budget == 0)
                    continue; // an answer or a notification: the close follows
                ::close(peers[i].fd);
                peers[i].fd = Connect(aHost, peers[i].port, false);
                --budget;
                ++fReopened;
            }
        }
        for (const Peer& peer : peers)
            ::close(peer.fd);
    }

    std::atomic<bool> fStop{false};
    std::atomic<bool> fEstablished{false};
    std::atomic<int> fReopened{0};
    std::thread fThread;
};

// Peers that keep sending requests with a wrong API key, each on its own thread: one every
// 50 ms, most of them without waiting for the answer (every tenth is read and tallied),
// until stop() or a minute at the latest.
class WrongKeyPeers {
public:
    WrongKeyPeers(const QString& aHost, int aPeers) {
        for (int i = 0; i < aPeers; ++i)
            fThreads.emplace_back([this, aHost] { run(aHost); });
    }
    ~WrongKeyPeers() { stop(); }

    void stop() {
        fStop = true;
        for (std::thread& thread : fThreads)
            if (thread.joinable())
                thread.join();
    }
    int refused() const { return fRefused; }
    int accepted() const { return fAccepted; }

private:
    void run(const QString& aHost) {
        const QByteArray request =
            R"({"api_login":"demo","api_app_key":"not-the-key","device_id":"X","method":"Desks"})";
        QElapsedTimer timer;
        timer.start();
        while (!fStop && timer.elapsed() < 60000) {
            const int fd = Connect(aHost, 3333, true);
            timeval wait{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            QByteArray answer;
            // Every answer is read: not one wrong key may get in.
            if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) ==
                request.size()) {
                char buffer[4096];
                for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                    answer.append(buffer, n);
            }
            ::close(fd);
            if (answer.contains("\"error_code\":\"1010\""))
                ++fRefused;
            else if (answer.contains("\"status\":true"))
                ++fAccepted;
            QThread::msleep(50);
        }
    }

    std::atomic<bool> fStop{false};
    std::atomic<int> fRefused{0};
    std::atomic<int> fAccepted{0};
    std::vector<std::thread> fThreads;
};

// A terminal's bill: closes the desk with a beer of the given count, within the terminal's own
// time limit; empty when the server took it, else what went wrong.
std::string CloseWithBeer(int aDesk, Extended aCount) {
    auto beer = e2e::Line(1, aCount);
    TDeskContent content{{beer.get()}, {}, QString()};
    TClientRequestDesks desks;
    if (desks.ExecuteClose(aDesk, content) && desks.Response.Status)
        return {};
    return "error " + std::to_string(desks.Response.ErrorCode) + ": " +
           desks.Response.ErrorMessage.toStdString();
}

} // namespace

// Two terminals work (this process with its notification connection, and a terminal process
// paying desks, whose notification connection is a plain listener here) while 200 silent
// connections and 300 silent notification listeners from the same address keep coming back.
TEST(HostilePeers, SilentConnectionsAndListenersDoNotStopTwoTerminals) {
    E2eServer server(QStringLiteral("127.0.24.10"));
    e2e::UseServer(server.address());
    QString error;
    ASSERT_TRUE(e2e::SignIn(QStringLiteral("2222"), error)) << error.toStdString();
    TClientRequestDesks create;
    ASSERT_TRUE(create.ExecuteCreate(QStringLiteral("Stůl 3"), GetUser().ID));
    const int desk = create.Response.Desk->ID;

    QStringList pushed;
    TBroadcastHooks hooks;
    hooks.IsDeskOpen = [] { return true; };
    hooks.OpenDeskName = [] { return QStringLiteral("T2-2"); };
    hooks.RefreshSezOffline = [&](const TClientRequestDeskItems&, const QString& aName) {
        pushed << aName;
    };
    SetBroadcastHooks(hooks);
    ASSERT_TRUE(BroadcastClientAPI().OpenBroadcastSession());
    ASSERT_TRUE(WaitFor([] { return BroadcastClientAPI().BcastSocketActive(); }));
    QTcpSocket otherListener;
    otherListener.connectToHost(server.address(), 3332);
    ASSERT_TRUE(otherListener.waitForConnected(5000));
    ASSERT_TRUE(WaitFor([&] { return server.listenersTaken() >= 2; }));

    IdlePeers idle(server.address(), 200, 300);
    ASSERT_TRUE(WaitFor([&] { return idle.established(); }));
    QThread::msleep(500);

    QTemporaryDir folder;
    QProcess other;
    other.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVERNICA_MACHINE_STORE"),
                       folder.filePath(QStringLiteral("machine.ini")));
    other.setProcessEnvironment(environment);
    other.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    other.start(
        QStringLiteral(TAVERNICA_STRESS_TERMINAL_PATH),
        {server.address(), QStringLiteral("T2"), QStringLiteral("5"), QStringLiteral("3333")});

    // Past the silent peers' first-byte time, so that the server also ends and takes back
    // silent connections while the terminals work.
    // A fresh connection that has not yet sent its first byte looks like a silent one from the
    // same address: on a starved machine one may be taken back before the terminal writes.
    // The till tells the waiter, who sends again; so may this one, once, and rarely.
    QElapsedTimer working;
    working.start();
    int resent = 0;
    for (int round = 1; working.elapsed() < 5000; ++round) {
        if (const std::string failed = CloseWithBeer(desk, round); !failed.empty()) {
            ++resent;
            EXPECT_EQ(CloseWithBeer(desk, round), "") << "round " << round << ", first: " << failed;
        }
        WaitFor([] { return false; }, 200);
    }
    EXPECT_LE(resent, 2);
    // The events pumped above may have seen it end already.
    ASSERT_TRUE(other.state() == QProcess::NotRunning || other.waitForFinished(120000));
    const QString out = QString::fromUtf8(other.readAllStandardOutput());
    EXPECT_EQ(other.exitCode(), 0) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("ORDER ")), 5) << out.toStdString();

    EXPECT_TRUE(WaitFor([&] { return pushed.contains(QStringLiteral("T2-2")); }));
    QByteArray heard;
    EXPECT_TRUE(WaitFor([&] {
        heard += otherListener.readAll();
        return cp1250::decode(heard).contains(QStringLiteral("Stůl 3"));
    }));
    idle.stop();
    EXPECT_GT(idle.reopened(), 0); // the server did close silent ones, and they came back

    SetBroadcastHooks({});
    GetUser().ClearData();
    GetRestaurant().ClearData();
}

// Sixty peers keep sending wrong API keys while a terminal works: each of its requests is
// answered within the terminal's own time limit, and no wrong key is ever let in.
TEST(HostilePeers, WrongKeysFromSixtyPeersDoNotHoldUpATerminal) {
    E2eServer server(QStringLiteral("127.0.24.11"));
    e2e::UseServer(server.address());
    QString error;
    ASSERT_TRUE(e2e::SignIn(QStringLiteral("2222"), error)) << error.toStdString();
    TClientRequestDesks create;
    ASSERT_TRUE(create.ExecuteCreate(QStringLiteral("Stůl 5"), GetUser().ID));
    const int desk = create.Response.Desk->ID;

    WrongKeyPeers peers(server.address(), 60);
    QThread::msleep(1000);
    for (int round = 1; round <= 20; ++round) {
        EXPECT_EQ(CloseWithBeer(desk, round), "") << "round " << round;
        TClientRequestDesks list;
        EXPECT_TRUE(list.ExecuteList() && list.Response.Status) << "round " << round;
    }
    peers.stop();
    EXPECT_GT(peers.refused(), 10);
    EXPECT_EQ(peers.accepted(), 0);

    GetUser().ClearData();
    GetRestaurant().ClearData();
}
