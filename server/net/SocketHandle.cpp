/*
 * Owns a socket descriptor and builds the server's listening socket. ListeningSocket fills an IPv4
 * or IPv6 address from a QHostAddress and creates a non-blocking, close-on-exec stream socket. It
 * then binds and listens; on any failure it returns an empty handle and writes the reason to
 * *error. Move assignment closes the current descriptor before taking the other's and leaves the
 * source at -1, so one descriptor is closed by one handle only.
 */
#include "net/SocketHandle.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Room for a burst of connections between two turns of the event loop.
constexpr int kBacklog = 256;

// The reasons in the words the server has always logged them with.
QString ListenError(int code) {
    switch (code) {
    case EADDRINUSE:
        return QCoreApplication::translate("QNativeSocketEngine",
                                           "The bound address is already in use");
    case EADDRNOTAVAIL:
        return QCoreApplication::translate("QNativeSocketEngine", "The address is not available");
    case EACCES:
        return QCoreApplication::translate("QNativeSocketEngine", "The address is protected");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

} // namespace

SocketHandle& SocketHandle::operator=(SocketHandle&& aOther) noexcept {
    if (this != &aOther) {
        close();
        fDescriptor = std::exchange(aOther.fDescriptor, -1);
    }
    return *this;
}

void SocketHandle::close() {
    if (fDescriptor >= 0)
        ::close(std::exchange(fDescriptor, -1));
}

SocketHandle ListeningSocket(const QHostAddress& address, quint16 port, QString* error) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    // Any address that is not IPv6 takes the IPv4 branch.
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof bytes.c);
        // A scope id that is not a number gives 0 from toUInt.
        in6->sin6_scope_id = address.scopeId().toUInt();
        length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(port);
        in4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof(sockaddr_in);
    }
    SocketHandle socket(::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.isOpen()) {
        *error = ListenError(errno);
        return {};
    }
    const int yes = 1;
    // A restarted server must not wait for the old connections' TIME_WAIT to pass.
    ::setsockopt(socket.descriptor(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The IPv6 socket accepts only IPv6 connections, so an IPv4 listener can be bound to the same
    // port on its own.
    if (storage.ss_family == AF_INET6)
        ::setsockopt(socket.descriptor(), IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
    if (::bind(socket.descriptor(), reinterpret_cast<const sockaddr*>(&storage), length) != 0 ||
        ::listen(socket.descriptor(), kBacklog) != 0) {
        *error = ListenError(errno);
        return {};
    }
    return socket;
}

QString PeerText(const sockaddr_storage& peer) {
    // Only the address is written, without the port, so every connection from one host gives the
    // same text.
    return QHostAddress(reinterpret_cast<const sockaddr*>(&peer)).toString();
}
