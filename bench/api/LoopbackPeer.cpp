/*
 * Implements the loopback peer and a raw client with plain POSIX sockets. The constructor binds
 * and listens, then starts a thread running Serve. Serve polls the listener and accepts one
 * connection at a time, reading until a JsonScanner reports a complete value. It then writes the
 * handler's answer and half-closes. The destructor sets the stop flag and shuts the listener, so
 * the thread's 100 ms poll returns and sees the flag before the join. RawExchange is the matching
 * client: it reads until the peer closes, which Serve's half-close provides.
 */
#include "LoopbackPeer.h"

#include "data/JsonScanner.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Address(const char* aAddress, int aPort) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(aPort));
    inet_pton(AF_INET, aAddress, &address.sin_addr);
    return address;
}

void SendAll(int aSocket, const QByteArray& aBytes) {
    qsizetype sent = 0;
    while (sent < aBytes.size()) {
        const ssize_t n = ::send(aSocket, aBytes.constData() + sent,
                                 static_cast<size_t>(aBytes.size() - sent), MSG_NOSIGNAL);
        // An error or a zero-byte send stops silently, leaving the rest unsent. MSG_NOSIGNAL keeps
        // a closed peer from raising SIGPIPE.
        if (n <= 0)
            return;
        sent += n;
    }
}

} // namespace

LoopbackPeer::LoopbackPeer(const char* aAddress, int aPort, Handler aHandler)
    : fHandler(std::move(aHandler)) {
    fListener = ::socket(AF_INET, SOCK_STREAM, 0);
    // SO_REUSEADDR lets a later peer bind the same address and port while earlier connections
    // still linger in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const sockaddr_in address = Address(aAddress, aPort);
    if (::bind(fListener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fListener, 64) != 0)
        throw std::runtime_error("loopback peer cannot listen");
    fThread = std::thread([this] { Serve(); });
}

LoopbackPeer::~LoopbackPeer() {
    fStopping = true;
    ::shutdown(fListener, SHUT_RDWR);
    fThread.join();
    ::close(fListener);
}

void LoopbackPeer::Serve() {
    while (!fStopping) {
        pollfd waiting{fListener, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        const int client = ::accept(fListener, nullptr, nullptr);
        if (client < 0)
            continue;
        QByteArray request;
        JsonScanner scanner;
        char buffer[65536];
        // If the client closes or fails before a whole value arrives, the handler still gets the
        // partial request.
        while (!scanner.complete()) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, n);
            scanner.feed(QByteArrayView(buffer, n));
        }
        SendAll(client, fHandler(request));
        ::shutdown(client, SHUT_WR);
        // Draining until the client closes means close never finds unread data, which would make
        // the stack reset the connection instead of closing it normally.
        while (::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(client);
    }
}

QByteArray RawExchange(const char* aAddress, int aPort, const QByteArray& aRequest) {
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Address(aAddress, aPort);
    QByteArray received;
    // A failed connect leaves the result empty; the callers compare sizes to notice that.
    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        SendAll(client, aRequest);
        char buffer[524288];
        for (;;) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            received.append(buffer, n);
        }
    }
    ::close(client);
    return received;
}
