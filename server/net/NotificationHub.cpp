#include "net/NotificationHub.h"

#include "ServerLog.h"

#include <QTcpSocket>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kPauseMs = 100;
constexpr int kMaxListeners = 256;
constexpr qint64 kMaxBacklogBytes = 1024 * 1024; // a listener that stopped reading is dropped
} // namespace

NotificationHub::NotificationHub(QObject* aParent) : QObject(aParent) {
    connect(&fServer, &QTcpServer::newConnection, this, &NotificationHub::accept);
    fPacer.setSingleShot(true);
    connect(&fPacer, &QTimer::timeout, this, &NotificationHub::sendNext);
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
    while (QTcpSocket* socket = fServer.nextPendingConnection()) {
        if (fListeners.size() >= kMaxListeners) {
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
        ServerLog(u"Terminál "_s + socket->peerAddress().toString() + u" odebírá oznámení ("_s +
                  QString::number(fListeners.size()) + u" celkem)"_s);
    }
}

void NotificationHub::publish(int deskId, const QByteArray& message) {
    const auto pending = std::find_if(fQueue.begin(), fQueue.end(), [deskId](const auto& entry) {
        return entry.first == deskId;
    });
    if (pending != fQueue.end())
        pending->second = message;
    else
        fQueue.emplace_back(deskId, message);
    if (!fPacer.isActive())
        sendNext();
}

void NotificationHub::sendNext() {
    if (fQueue.empty())
        return;
    const QByteArray message = std::move(fQueue.front().second);
    fQueue.pop_front();
    for (QTcpSocket* listener : QList<QTcpSocket*>(fListeners)) {
        if (listener->bytesToWrite() > kMaxBacklogBytes) {
            ServerLog(u"Terminál "_s + listener->peerAddress().toString() +
                      u" nečte oznámení, odpojuji"_s);
            listener->abort();
            continue;
        }
        listener->write(message);
    }
    fPacer.start(kPauseMs);
}
