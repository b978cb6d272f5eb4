/*
 * Plain POSIX socket helpers for tests. They cover a listener bound to an IPv4 address with a
 * chosen backlog, accepting with a timeout, waiting for data, closing with a reset, and a blocking
 * client connect. Every descriptor is created close-on-exec. The listener owns its socket and
 * closes it on destruction; descriptors handed back to callers are theirs to close.
 */
#include "RawListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in AddressOf(const char* aAddress, quint16 aPort) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // htons puts the port in network byte order, as sockaddr_in requires.
    address.sin_port = htons(aPort);
    ::inet_pton(AF_INET, aAddress, &address.sin_addr);
    return address;
}

} // namespace

RawListener::RawListener(const char* aAddress, quint16 aPort, int aBacklog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in address = AddressOf(aAddress, aPort);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, aBacklog) != 0) {
        ::close(fd);
        // On a failed bind or listen, fSocket stays -1, which is what Listening reports.
        return;
    }
    fSocket = fd;
}

RawListener::~RawListener() {
    if (fSocket >= 0)
        ::close(fSocket);
}

int RawListener::Accept(int aTimeoutMs) {
    pollfd wait{fSocket, POLLIN, 0};
    // Anything other than exactly one ready descriptor, meaning a timeout or an error, returns -1
    // without calling accept.
    if (::poll(&wait, 1, aTimeoutMs) != 1)
        return -1;
    return ::accept4(fSocket, nullptr, nullptr, SOCK_CLOEXEC);
}

bool RawListener::WaitForData(int aConnection, int aTimeoutMs) {
    pollfd wait{aConnection, POLLIN, 0};
    return ::poll(&wait, 1, aTimeoutMs) == 1;
}

void RawListener::Reset(int aConnection) {
    // Linger enabled with a zero time makes close send a reset instead of an orderly end.
    const linger abortive{1, 0};
    ::setsockopt(aConnection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(aConnection);
}

int ConnectPlain(const char* aAddress, quint16 aPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = AddressOf(aAddress, aPort);
    // The connect blocks until it completes or fails; on failure the socket is closed and -1
    // returned.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
