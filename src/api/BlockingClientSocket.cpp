/*
 * Wraps a non-blocking POSIX TCP socket so that each operation blocks the caller only up to a time
 * limit, waiting with poll. Connect finds the address, opens the socket and waits for the connect
 * to finish. SendAll and Read loop over send and recv, retrying on EINTR. Each failure stores its
 * errno through Fail, which returns false so callers can return its result directly. The stored
 * error stays until the next Connect clears it, and the destructor runs Close.
 */
#include "api/BlockingClientSocket.h"

#include <QDeadlineTimer>
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits for aEvents on the socket until the deadline; signals do not shorten the wait.
TBlockingClientSocket::Wait PollFor(int aSocket, short aEvents, int aTimeoutMs, int& aErrorNumber) {
    // The deadline is set once, so a wait cut short by a signal resumes with only the time left: a
    // 5000 ms wait interrupted at 1200 ms polls again for about 3800 ms.
    const QDeadlineTimer deadline(aTimeoutMs);
    for (;;) {
        pollfd waiting{aSocket, aEvents, 0};
        const int ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
        if (ready > 0)
            return TBlockingClientSocket::Wait::Ready;
        if (ready == 0)
            return TBlockingClientSocket::Wait::TimedOut;
        // errno is copied out at once, before another call can overwrite it.
        if (errno != EINTR) {
            aErrorNumber = errno;
            return TBlockingClientSocket::Wait::Failed;
        }
    }
}

} // namespace

TBlockingClientSocket::~TBlockingClientSocket() {
    Close();
}

bool TBlockingClientSocket::Connect(const QString& aHost, int aPort, int aTimeoutMs) {
    // Failed() and LookupFailed() then describe only this attempt.
    Close();
    fErrorNumber = 0;
    fLookupFailed = false;

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(aPort));
    const QByteArray host = aHost.toLatin1();
    // A numeric IPv4 address needs no lookup; a name goes to getaddrinfo, limited to IPv4 stream
    // addresses, and the first result is used.
    if (::inet_pton(AF_INET, host.constData(), &address.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // An empty host counts as a name not found and is reported as EHOSTUNREACH.
        if (host.isEmpty() || ::getaddrinfo(host.constData(), nullptr, &hints, &found) != 0) {
            fLookupFailed = true;
            return Fail(EHOSTUNREACH);
        }
        address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }

    // Non-blocking, so connect returns at once and the wait is bounded by poll; the descriptor is
    // not inherited by child programs.
    fSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fSocket < 0)
        return Fail(errno);
    if (ConnectTo(address, aTimeoutMs))
        return true;
    // Connected() is false after a failed attempt, while ErrorNumber() still gives the reason.
    Close();
    return false;
}

bool TBlockingClientSocket::ConnectTo(const sockaddr_in& aAddress, int aTimeoutMs) {
    if (::connect(fSocket, reinterpret_cast<const sockaddr*>(&aAddress), sizeof aAddress) == 0)
        return true;
    // EINPROGRESS is the usual answer of a non-blocking connect; writability marks its end, and
    // SO_ERROR tells whether it succeeded.
    if (errno != EINPROGRESS)
        return Fail(errno);
    int waitError = 0;
    switch (PollFor(fSocket, POLLOUT, aTimeoutMs, waitError)) {
    case Wait::TimedOut:
        return Fail(ETIMEDOUT);
    case Wait::Failed:
        return Fail(waitError);
    case Wait::Ready:
        break;
    }
    int connectError = 0;
    socklen_t size = sizeof connectError;
    if (::getsockopt(fSocket, SOL_SOCKET, SO_ERROR, &connectError, &size) != 0)
        return Fail(errno);
    return connectError == 0 || Fail(connectError);
}

void TBlockingClientSocket::Close() {
    if (fSocket < 0)
        return;
    ::close(fSocket);
    fSocket = -1;
}

bool TBlockingClientSocket::SendAll(QByteArrayView aBytes, int aTimeoutMs) {
    qsizetype sent = 0;
    while (sent < aBytes.size()) {
        const ssize_t n =
            ::send(fSocket, aBytes.data() + sent, size_t(aBytes.size() - sent), MSG_NOSIGNAL);
        if (n >= 0) {
            sent += n;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(errno);
        int waitError = 0;
        // The limit applies to each stall, not the whole transfer: every time the peer's buffer is
        // full, a fresh aTimeoutMs wait starts.
        const Wait wait = PollFor(fSocket, POLLOUT, aTimeoutMs, waitError);
        if (wait != Wait::Ready)
            return Fail(wait == Wait::TimedOut ? ETIMEDOUT : waitError);
    }
    return true;
}

TBlockingClientSocket::Wait TBlockingClientSocket::WaitReadable(int aTimeoutMs) {
    int waitError = 0;
    const Wait wait = PollFor(fSocket, POLLIN, aTimeoutMs, waitError);
    // A timeout is returned but not stored as an error; only a failed poll sets Failed().
    if (wait == Wait::Failed)
        Fail(waitError);
    return wait;
}

qsizetype TBlockingClientSocket::Read(char* aBuffer, qsizetype aMaxSize) {
    for (;;) {
        const ssize_t n = ::recv(fSocket, aBuffer, size_t(aMaxSize), MSG_DONTWAIT);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        // EAGAIN gives -1 without storing an error, so callers tell "nothing yet" from a failure
        // through Failed().
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            Fail(errno);
        return -1;
    }
}

bool TBlockingClientSocket::Fail(int aErrorNumber) {
    fErrorNumber = aErrorNumber;
    return false;
}
