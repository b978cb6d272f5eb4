#include "LoopbackFlood.h"

#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kConnectionsPerPeer = 32;

int Connect(const QString& aHost, quint16 aPort, const QString& aSource) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, aSource.toLatin1().constData(), &from.sin_addr);
    ::bind(socket, reinterpret_cast<const sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(aPort);
    inet_pton(AF_INET, aHost.toLatin1().constData(), &to.sin_addr);
    ::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return socket;
}

void Flood(const QString& aHost, quint16 aPort, const QString& aSource, const QByteArray& aStart,
           const std::atomic<bool>& aRunning) {
    std::vector<int> sockets;
    const QByteArray filler(256 * 1024, 'x');
    while (aRunning) {
        while (sockets.size() < kConnectionsPerPeer) {
            const int socket = Connect(aHost, aPort, aSource);
            QThread::msleep(2); // connected by now on loopback
            ::send(socket, aStart.constData(), size_t(aStart.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            sockets.push_back(socket);
        }
        for (auto socket = sockets.begin(); socket != sockets.end();) {
            const ssize_t sent = ::send(*socket, filler.constData(), size_t(filler.size()),
                                        MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                ::close(*socket);
                socket = sockets.erase(socket);
            } else {
                ++socket;
            }
        }
        QThread::msleep(20);
    }
    for (const int socket : sockets)
        ::close(socket);
}

} // namespace

LoopbackFlood::LoopbackFlood(const QString& aHost, quint16 aPort,
                             const std::vector<QByteArray>& aStarts) {
    for (size_t peer = 0; peer < aStarts.size(); ++peer) {
        const QString source = QStringLiteral("127.0.25.") + QString::number(peer + 1);
        fPeers.emplace_back([this, aHost, aPort, source, start = aStarts[peer]] {
            Flood(aHost, aPort, source, start, fRunning);
        });
    }
}

LoopbackFlood::~LoopbackFlood() {
    fRunning = false;
    for (std::thread& peer : fPeers)
        peer.join();
}

QByteArray LoopbackFlood::WithoutCredentials() {
    return "{\"method\":\"CloseDesk\",\"note\":\"";
}

QByteArray LoopbackFlood::WithAWrongKey() {
    return "{\"api_login\":\"demo\",\"api_app_key\":\"guess\",\"device_id\":\"X\","
           "\"method\":\"CloseDesk\",\"note\":\"";
}
