#include "net/RequestListener.h"

#include "ServerLog.h"

#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Silent peers hold a connection until their deadline. When this many are open, or one
// address holds its share, the oldest connection that waits on its peer (else the oldest whose
// caller is not known yet) makes room for the new one; only when every one is being served
// is the new one dropped.
constexpr size_t kMaxOpenConnections = 128;
constexpr size_t kMaxConnectionsPerPeer = 32;
// All requests still arriving together: far above what terminals send at once.
constexpr qsizetype kMaxHeldRequestBytes = 64 * 1024 * 1024;
// Out of descriptors, the listening socket stays readable: accepting waits a moment instead
// of spinning.
constexpr int kAcceptPauseMs = 100;
} // namespace

RequestListener::RequestListener(Dispatcher& aDispatcher, KeyChecks& aKeyChecks,
                                 ConnectionLimits aLimits, QObject* aParent)
    : QObject(aParent), fDispatcher(aDispatcher), fKeyChecks(aKeyChecks), fLimits(aLimits),
      fBudget(kMaxHeldRequestBytes,
              [this](const RequestConnection* aFor) { return makeBudgetRoom(aFor); }) {}

RequestListener::~RequestListener() {
    close();
}

bool RequestListener::listen(const QHostAddress& address, quint16 port, QString* error) {
    fSocket = ListeningSocket(address, port, error);
    if (!fSocket.isOpen())
        return false;
    fAcceptable = std::make_unique<QSocketNotifier>(fSocket.descriptor(), QSocketNotifier::Read);
    connect(fAcceptable.get(), &QSocketNotifier::activated, this, &RequestListener::acceptNext);
    return true;
}

void RequestListener::close() {
    fAcceptable.reset();
    fSocket.close();
}

// One connection per wakeup: a connection is often served on the spot, and peers that keep
// connecting must not starve the connections waiting for their turn on the event loop.
void RequestListener::acceptNext() {
    fFinished.clear();
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    SocketHandle socket(::accept4(fSocket.descriptor(), reinterpret_cast<sockaddr*>(&peer), &length,
                                  SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!socket.isOpen()) {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
            pauseAccepting();
        return;
    }
    const QString peerText = PeerText(peer);
    if (!makeRoom(peerText)) {
        ProcessRefusalLog().log(peerText,
                                u"Příliš mnoho otevřených spojení, odmítám "_s + peerText);
        return;
    }
    fOpen.push_back(std::make_unique<RequestConnection>(
        std::move(socket), peer, fDispatcher, fKeyChecks, fLimits, fBudget,
        [this](RequestConnection* connection) { finished(connection); }));
    fOpen.back()->start();
}

// Connections are kept in the order they were accepted, so the first idle one found is the
// oldest.
bool RequestListener::makeRoom(const QString& peer) {
    size_t fromPeer = 0;
    RequestConnection* oldestIdle = nullptr;
    RequestConnection* oldestIdleOfPeer = nullptr;
    RequestConnection* oldestUnknown = nullptr;
    RequestConnection* oldestUnknownOfPeer = nullptr;
    for (const auto& open : fOpen) {
        const bool samePeer = open->peer() == peer;
        fromPeer += samePeer ? 1 : 0;
        if (open->isIdle()) {
            if (!oldestIdle)
                oldestIdle = open.get();
            if (samePeer && !oldestIdleOfPeer)
                oldestIdleOfPeer = open.get();
        } else if (open->awaitsCaller()) {
            if (!oldestUnknown)
                oldestUnknown = open.get();
            if (samePeer && !oldestUnknownOfPeer)
                oldestUnknownOfPeer = open.get();
        }
    }
    if (!oldestIdle)
        oldestIdle = oldestUnknown;
    if (!oldestIdleOfPeer)
        oldestIdleOfPeer = oldestUnknownOfPeer;
    RequestConnection* evicted = nullptr;
    if (fromPeer >= kMaxConnectionsPerPeer) {
        if (!oldestIdleOfPeer)
            return false;
        evicted = oldestIdleOfPeer;
    } else if (fOpen.size() >= kMaxOpenConnections) {
        if (!oldestIdle)
            return false;
        evicted = oldestIdle;
    }
    if (evicted) {
        ProcessRefusalLog().log(evicted->peer(), u"Zavírám nečinné spojení z "_s + evicted->peer() +
                                                     u", aby se vešlo nové"_s);
        evicted->drop();
    }
    return true;
}

bool RequestListener::makeBudgetRoom(const RequestConnection* aFor) {
    for (const auto& open : fOpen)
        if (open.get() != aFor && open->awaitsCaller() && open->held() > 0) {
            ProcessRefusalLog().log(
                open->peer(), u"Zavírám spojení z "_s + open->peer() +
                                  u" s neověřeným požadavkem: server drží příliš mnoho dat"_s);
            open->drop();
            return true;
        }
    return false;
}

void RequestListener::pauseAccepting() {
    fAcceptable->setEnabled(false);
    QTimer::singleShot(kAcceptPauseMs, this, [this] {
        if (fAcceptable)
            fAcceptable->setEnabled(true);
    });
}

void RequestListener::finished(RequestConnection* connection) {
    const auto found = std::find_if(fOpen.begin(), fOpen.end(), [connection](const auto& open) {
        return open.get() == connection;
    });
    fFinished.push_back(std::move(*found));
    fOpen.erase(found);
}
