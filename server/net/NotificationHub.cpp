/*
 * Accepts terminals' notification connections and broadcasts published messages to them. accept
 * admits a connection only within the total and per-address caps, and only when the address
 * recently made an accepted request, as reported through callerAccepted. publish queues one
 * message per desk. sendPending sends the queue as one batch and then starts the single-shot
 * pacer, so messages published within the next 50 ms wait for the following batch. A listener that
 * disconnects is removed from the list.
 */
#include "net/NotificationHub.h"

#include "ServerLog.h"

#include <QTcpSocket>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kTickMs = 50;
constexpr int kMaxListeners = 256;
constexpr int kMaxListenersPerAddress = 16;
constexpr qint64 kMaxBacklogBytes = 1024 * 1024; // a listener that stopped reading is dropped
} // namespace

NotificationHub::NotificationHub(int aCallerMemorySeconds, QObject* aParent)
    : QObject(aParent), fCallerMemoryMs(aCallerMemorySeconds * qint64{1000}) {
    fClock.start();
    connect(&fServer, &QTcpServer::newConnection, this, &NotificationHub::accept);
    fPacer.setSingleShot(true);
    connect(&fPacer, &QTimer::timeout, this, &NotificationHub::sendPending);
}

bool NotificationHub::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (fServer.listen(address, port))
        return true;
    *error = fServer.errorString();
    return false;
}

void NotificationHub::close() {
    fServer.close();
    for (QTcpSocket* listener : fListeners)
        listener->abort();
}

void NotificationHub::accept() {
    // Takes all pending connections in one call, not just one.
    while (QTcpSocket* socket = fServer.nextPendingConnection()) {
        const QString peer = socket->peerAddress().toString();
        const auto fromPeer = std::count_if(fListeners.cbegin(), fListeners.cend(),
                                            [&peer](const QTcpSocket* listener) {
                                                return listener->peerAddress().toString() == peer;
                                            });
        QString refusal;
        if (fListeners.size() >= kMaxListeners)
            refusal = u"příliš mnoho odběratelů oznámení"_s;
        else if (fromPeer >= kMaxListenersPerAddress)
            refusal = u"příliš mnoho odběratelů oznámení z této adresy"_s;
        else if (!isRecentCaller(peer))
            refusal = u"adresa v poslední době neposlala přijatý požadavek"_s;
        if (!refusal.isEmpty()) {
            ProcessRefusalLog().log(peer,
                                    u"Odmítnut odběr oznámení z "_s + peer + u": "_s + refusal);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        fListeners.append(socket);
        // Terminals only listen; anything they write is dropped.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            fListeners.removeOne(socket);
            socket->deleteLater();
        });
        // From here on the terminal receives what is published; tests wait for this line.
        ServerLog(u"Terminál "_s + peer + u" odebírá oznámení ("_s +
                  QString::number(fListeners.size()) + u" celkem)"_s);
    }
}

void NotificationHub::callerAccepted(const QString& peer) {
    fRecentCallers.insert(peer, fClock.elapsed());
}

bool NotificationHub::isRecentCaller(const QString& peer) const {
    const qint64 now = fClock.elapsed();
    // Until the server has run for the whole memory span, every address counts as a recent caller.
    if (now < fCallerMemoryMs)
        return true;
    const auto seen = fRecentCallers.constFind(peer);
    // Example: with 60 s of memory, an address accepted at 100 s may subscribe until 160 s.
    return seen != fRecentCallers.cend() && now - *seen < fCallerMemoryMs;
}

void NotificationHub::publish(int deskId, const QByteArray& message) {
    const auto pending =
        std::find_if(fPending.begin(), fPending.end(),
                     [deskId](const auto& entry) { return entry.first == deskId; });
    // A newer message for the same desk replaces the one still waiting, so only the latest message
    // of a desk is sent.
    if (pending != fPending.end())
        pending->second = message;
    else
        fPending.emplace_back(deskId, message);
    // When the pacer is idle the message goes out at once; otherwise it waits for the timeout.
    if (!fPacer.isActive())
        sendPending();
}

void NotificationHub::sendPending() {
    if (fPending.empty())
        return;
    QByteArray batch;
    for (const auto& [deskId, message] : fPending)
        batch += message;
    fPending.clear();
    // Iterates over a copy, so that listeners removed from fListeners during the loop do not
    // disturb it.
    for (QTcpSocket* listener : QList<QTcpSocket*>(fListeners)) {
        // More than 1 MiB still unwritten means the terminal has stopped reading, so it is aborted
        // instead of written to.
        if (listener->bytesToWrite() > kMaxBacklogBytes) {
            ServerLog(u"Terminál "_s + listener->peerAddress().toString() +
                      u" nečte oznámení, odpojuji"_s);
            listener->abort();
            continue;
        }
        listener->write(batch);
    }
    // Restarted after every batch sent, so a publish within the next 50 ms waits for the timeout.
    fPacer.start(kTickMs);
}
