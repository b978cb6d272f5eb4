#include "net/RequestListener.h"

#include "ServerLog.h"

#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

namespace {
// Slow peers hold a connection until their deadline; beyond this many, new ones are dropped.
constexpr int kMaxOpenConnections = 64;
} // namespace

RequestListener::RequestListener(Dispatcher& aDispatcher, ConnectionLimits aLimits,
                                 QObject* aParent)
    : QObject(aParent), fDispatcher(aDispatcher), fLimits(aLimits) {
    connect(&fServer, &QTcpServer::newConnection, this, &RequestListener::accept);
}

bool RequestListener::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (fServer.listen(address, port))
        return true;
    *error = fServer.errorString();
    return false;
}

void RequestListener::accept() {
    while (QTcpSocket* socket = fServer.nextPendingConnection()) {
        if (fOpenConnections >= kMaxOpenConnections) {
            ServerLog(u"Příliš mnoho otevřených spojení, odmítám "_s +
                      socket->peerAddress().toString());
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++fOpenConnections;
        auto* connection = new RequestConnection(socket, fDispatcher, fLimits, this);
        connect(connection, &QObject::destroyed, this, [this] { --fOpenConnections; });
    }
}
