/*
 * Gives two ways of reaching a server over IPv4 TCP. ConnectProbe only checks that a non-blocking
 * connect completes within the time-out, polling in short steps so that a set cancel flag ends it
 * quickly. ProbeServer runs ConnectProbe unless SetServerProbe has stored a replacement in the
 * function-local static. IdentifyServer opens a blocking connection with send and receive
 * time-outs and sends one ServerInfo request. It reads until the peer closes, a read fails or
 * times out, or 64 KiB have arrived, then takes the ID and restaurant name from the JSON answer
 * decoded as CP1250.
 */
#include "signin/login/ServerProbe.h"

#include "api/DataModuleClientAPI.h"
#include "data/JsonValue.h"
#include "platform/Cp1250.h"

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
// The poll step, which bounds how late a cancel is noticed while a connect is pending.
constexpr int kCancelCheckMs = 20;

// One probe for the process, held in a function-local static and empty until a replacement is set.
TServerProbe& Probe() {
    static TServerProbe instance;
    return instance;
}

// Owns a descriptor and closes it on every return path; a negative value from a failed socket()
// call is not closed.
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

// Waits in kCancelCheckMs steps until the socket is writable, aCancel is set, or kConnectTimeoutMs
// has passed. Being writable alone does not mean success, so SO_ERROR is read: zero means
// connected, anything else means refused or failed. An interrupted poll (EINTR) just goes round
// again.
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
    // Ports outside 1 to 65535 fail before any lookup.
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
    // Non-blocking, so connect returns at once with EINPROGRESS and the wait can be cut short by
    // aCancel.
    TSocket socket(::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK, 0));
    bool connected = false;
    if (socket.get() >= 0) {
        if (::connect(socket.get(), found->ai_addr, found->ai_addrlen) == 0)
            connected = true;
        else if (errno == EINPROGRESS)
            connected = WaitForConnection(socket.get(), aCancel);
    }
    freeaddrinfo(found);
    // A connection that completed just as the search was cancelled still counts as no answer.
    return connected && !aCancel;
}

TFoundServer IdentifyServer(const QString& aAddress, int aPort) {
    // The address is filled in from the start; ID and name stay empty on every failure path below.
    TFoundServer found{aAddress, {}, {}};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* address = nullptr;
    const QByteArray host = aAddress.toUtf8();
    const QByteArray service = QByteArray::number(aPort);
    if (getaddrinfo(host.constData(), service.constData(), &hints, &address) != 0 || !address)
        return found;
    TSocket socket(::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, 0));
    // Splits the time-out into seconds and microseconds for timeval; for example, 2500 ms would
    // give {2, 500000}.
    const timeval wait{kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000};
    bool connected = false;
    if (socket.get() >= 0) {
        ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        connected = ::connect(socket.get(), address->ai_addr, address->ai_addrlen) == 0;
    }
    freeaddrinfo(address);
    static const QByteArray request = R"({"method":"ServerInfo"})";
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; a partial send counts as failure.
    if (!connected || ::send(socket.get(), request.constData(), size_t(request.size()),
                             MSG_NOSIGNAL) != request.size())
        return found;
    QByteArray answer;
    char buffer[4096];
    // Stops when recv returns 0 or an error, including a receive time-out, or once the answer has
    // reached 65536 bytes.
    for (ssize_t n;
         answer.size() < 65536 && (n = ::recv(socket.get(), buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, n);
    const std::optional<JsonValue> parsed = JsonValue::parse(cp1250::decode(answer));
    if (!parsed || !parsed->isObject())
        return found;
    const JsonValue* status = parsed->find(u"status");
    // Only an answer whose status text is "true" fills ID and name, and each field is taken only
    // if present.
    if (!status || status->text() != u"true")
        return found;
    if (const JsonValue* id = parsed->find(u"server_id"))
        found.ID = id->text();
    if (const JsonValue* name = parsed->find(u"restaurant_name"))
        found.RestaurantName = name->text();
    return found;
}

bool ProbeServer(const QString& aAddress, int aPort, const std::atomic_bool& aCancel) {
    // An empty std::function tests false, so calling SetServerProbe with an empty function falls
    // back to ConnectProbe.
    if (Probe())
        return Probe()(aAddress, aPort, aCancel);
    return ConnectProbe(aAddress, aPort, aCancel);
}

void SetServerProbe(TServerProbe aProbe) {
    Probe() = std::move(aProbe);
}
