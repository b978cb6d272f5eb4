#include "signin/login/ServerProbe.h"

#include "api/DataModuleClientAPI.h"

#include <QElapsedTimer>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// As long as the request socket waits for a connection.
constexpr int kConnectTimeoutMs = TDataModuleClientAPI::kConnectTimeoutMs;
constexpr int kCancelCheckMs = 20;

TServerProbe& Probe() {
    static TServerProbe instance;
    return instance;
}

class TSocket {
public:
    explicit TSocket(int aDescriptor) : fDescriptor(aDescriptor) {}
    ~TSocket() {
        if (fDescriptor >= 0)
            close(fDescriptor);
    }
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;
    int get() const { return fDescriptor; }

private:
    int fDescriptor;
};

bool WaitForConnection(int aSocket, const std::atomic_bool& aCancel) {
    QElapsedTimer clock;
    clock.start();
    while (!aCancel && clock.elapsed() < kConnectTimeoutMs) {
        pollfd watched{aSocket, POLLOUT, 0};
        const int ready = poll(&watched, 1, kCancelCheckMs);
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            return getsockopt(aSocket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    return false;
}

} // namespace

bool ConnectProbe(const QString& aAddress, int aPort, const std::atomic_bool& aCancel) {
    if (aPort <= 0 || aPort > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = aAddress.toUtf8();
    const QByteArray service = QByteArray::number(aPort);
    if (getaddrinfo(host.constData(), service.constData(), &hints, &found) != 0 || !found)
        return false;
    TSocket socket(::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK, 0));
    bool connected = false;
    if (socket.get() >= 0) {
        if (::connect(socket.get(), found->ai_addr, found->ai_addrlen) == 0)
            connected = true;
        else if (errno == EINPROGRESS)
            connected = WaitForConnection(socket.get(), aCancel);
    }
    freeaddrinfo(found);
    return connected && !aCancel;
}

bool ProbeServer(const QString& aAddress, int aPort, const std::atomic_bool& aCancel) {
    if (Probe())
        return Probe()(aAddress, aPort, aCancel);
    return ConnectProbe(aAddress, aPort, aCancel);
}

void SetServerProbe(TServerProbe aProbe) {
    Probe() = std::move(aProbe);
}
