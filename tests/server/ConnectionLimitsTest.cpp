#include "LoopbackFlood.h"
#include "TerminalJson.h"
#include "TestServer.h"
#include "platform/Cp1250.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A blocking TCP connection from a chosen loopback source address (empty: the system's).
class RawConnection {
public:
    RawConnection(const QString& host, quint16 port, const QString& source = {}) {
        fSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (!source.isEmpty()) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            inet_pton(AF_INET, source.toLatin1().constData(), &from.sin_addr);
            ::bind(fSocket, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, host.toLatin1().constData(), &to.sin_addr);
        fConnected = ::connect(fSocket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }
    ~RawConnection() { ::close(fSocket); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fConnected; }
    bool send(const QByteArray& bytes) const {
        return ::send(fSocket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) ==
               bytes.size();
    }
    // Everything until the peer closes, or until nothing came for aWaitMs.
    QByteArray receive(int aWaitMs) const {
        QByteArray received;
        char buffer[65536];
        pollfd poll{fSocket, POLLIN, 0};
        while (::poll(&poll, 1, aWaitMs) == 1) {
            const ssize_t n = ::recv(fSocket, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            received.append(buffer, n);
        }
        return received;
    }
    // Whether the peer has closed (or reset) the connection within aWaitMs.
    bool closedWithin(int aWaitMs) const {
        char buffer[4096];
        pollfd poll{fSocket, POLLIN, 0};
        while (::poll(&poll, 1, aWaitMs) == 1) {
            if (::recv(fSocket, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
        return false;
    }

    // Whether the peer has closed its socket (not only its sending side) within aWaitMs: a
    // closed socket answers what is still sent with a reset.
    bool resetWhileSendingWithin(int aWaitMs) const {
        const QByteArray more(1024, 'a');
        for (int waited = 0; waited < aWaitMs; waited += 50) {
            if (::send(fSocket, more.constData(), size_t(more.size()), MSG_NOSIGNAL) < 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

private:
    int fSocket = -1;
    bool fConnected = false;
};

QByteArray registeredRequest(const QString& method, const QString& pairs = {}) {
    QString text =
        uR"({"api_login":"demo","api_app_key":"demo-key","device_id":"TEST-DEVICE","method":")"_s +
        method + u'"';
    if (!pairs.isEmpty())
        text += u',' + pairs;
    return (text + u'}').toUtf8();
}

// The resident memory of a process, in KiB.
qint64 residentKiB(qint64 pid) {
    QFile status(u"/proc/"_s + QString::number(pid) + u"/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    return -1;
}

JsonValue parseAnswer(const QByteArray& bytes) {
    return JsonValue::parse(cp1250::decode(bytes)).value_or(JsonValue());
}

} // namespace

// Silent connections cannot lock terminals out: a new connection takes the place of the
// oldest one that waits on its peer, and a silent one is closed after about two seconds
// however long the request time is.
TEST(ServerConnectionLimits, SilentConnectionsMakeRoomAndEndSoon) {
    TestServer server({u"--request-timeout"_s, u"60000"_s});
    server.registerDevice();
    std::vector<std::unique_ptr<RawConnection>> silent;
    for (int i = 0; i < 200; ++i) {
        silent.push_back(std::make_unique<RawConnection>(server.address(), server.port()));
        ASSERT_TRUE(silent.back()->connected());
    }
    EXPECT_EQ(At(server.call(u"Desks"_s), u"status"_s), u"true"_s);
    EXPECT_TRUE(silent.back()->closedWithin(10000));
    EXPECT_TRUE(silent.front()->closedWithin(10000));
    EXPECT_EQ(At(server.call(u"Desks"_s), u"status"_s), u"true"_s);
    ASSERT_TRUE(server.terminate());
    EXPECT_TRUE(server.output().contains(u"Zavírám nečinné spojení z"_s));
}

// A peer that keeps sending after its refusal is not drained until the request time ends.
TEST(ServerConnectionLimits, AfterARefusalThePeerIsNotWaitedForLong) {
    TestServer server({u"--request-timeout"_s, u"60000"_s});
    RawConnection flood(server.address(), server.port());
    ASSERT_TRUE(flood.connected());
    const QByteArray chunk = "{\"note\":\"" + QByteArray(5 * 1024 * 1024, 'a');
    ASSERT_TRUE(flood.send(chunk));
    flood.send(QByteArray(64 * 1024, 'a'));         // still sending while the server refuses
    const QByteArray answer = flood.receive(10000); // up to the server's end of sending
    EXPECT_EQ(At(parseAnswer(answer), u"error_code"_s), u"1002"_s);
    EXPECT_TRUE(flood.resetWhileSendingWithin(5000));
}

// Notification listeners: only from an address whose request was accepted lately, and a
// few per address; a terminal listening before a flood keeps hearing.
TEST(ServerConnectionLimits, NotificationListenersNeedARecentCallerAndAreFewPerAddress) {
    TestServer server({u"--caller-memory"_s, u"1"_s});
    server.registerDevice();
    const QString desk =
        At(server.call(u"CreateDesk"_s, uR"("name":"Stůl 4","created_by":"1")"_s), u"desk.id"_s);
    const QString terminal = u"127.0.31.10"_s;
    const QString stranger = u"127.0.31.11"_s;
    QThread::msleep(1200); // past the first second after start, when anyone may listen

    RawConnection unknown(server.address(), 3332, stranger);
    ASSERT_TRUE(unknown.connected());
    EXPECT_TRUE(unknown.closedWithin(5000));

    RawConnection request(server.address(), server.port(), terminal);
    ASSERT_TRUE(request.send(registeredRequest(u"Desks"_s)));
    EXPECT_EQ(At(parseAnswer(request.receive(5000)), u"status"_s), u"true"_s);
    std::vector<std::unique_ptr<RawConnection>> listeners;
    for (int i = 0; i < 40; ++i)
        listeners.push_back(std::make_unique<RawConnection>(server.address(), 3332, terminal));

    QThread::msleep(200); // the server takes them in between requests
    server.call(u"CloseDesk"_s,
                CloseDeskPairs(desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s), {}, {}));
    int heard = 0;
    for (const auto& listener : listeners)
        heard += listener->receive(200).contains("\"desk_name\"") ? 1 : 0;
    EXPECT_EQ(heard, 16);
    EXPECT_TRUE(listeners.front()->receive(1).isEmpty()); // nothing more, still connected
    EXPECT_FALSE(listeners.front()->closedWithin(100));
    EXPECT_TRUE(listeners.back()->closedWithin(100));
}

// Four addresses keep 32 connections each sending a large request that never ends, without a
// known API key; meanwhile two terminals work. The server checks the caller as soon as the
// credentials arrive and holds at most 64 KiB of an unchecked request: its memory stays under
// 150 MiB (it held over 500 before), and every terminal request is answered.
TEST(ServerConnectionLimits, AFloodOfLargeUncheckedRequestsHoldsLittleAndStopsNoTerminal) {
    TestServer server({u"--request-timeout"_s, u"60000"_s});
    server.registerDevice(u"TILL-1"_s);
    server.registerDevice(u"TILL-2"_s);
    const qint64 before = residentKiB(server.processId());
    ASSERT_GT(before, 0);

    auto flood = std::make_unique<LoopbackFlood>(
        server.address(), server.port(),
        std::vector{LoopbackFlood::WithoutCredentials(), LoopbackFlood::WithAWrongKey(),
                    LoopbackFlood::WithoutCredentials(), LoopbackFlood::WithAWrongKey()});

    std::atomic<int> answered = 0, refused = 0;
    std::vector<std::thread> terminals;
    for (const QString& till : {u"TILL-1"_s, u"TILL-2"_s})
        terminals.emplace_back([&, till] {
            for (int n = 0; n < 30; ++n) {
                const JsonValue answer = server.callFrom(till, u"Desks"_s);
                (At(answer, u"status"_s) == u"true" ? answered : refused)++;
                QThread::msleep(50);
            }
        });
    qint64 peak = before;
    QElapsedTimer flooding;
    flooding.start();
    while (flooding.elapsed() < 3000) {
        peak = std::max(peak, residentKiB(server.processId()));
        QThread::msleep(50);
    }
    for (std::thread& terminal : terminals)
        terminal.join();
    flood.reset();

    EXPECT_EQ(answered, 60);
    EXPECT_EQ(refused, 0);
    EXPECT_LT(peak, 150 * 1024) << "resident " << peak / 1024 << " MiB, at start " << before / 1024
                                << " MiB";
}
