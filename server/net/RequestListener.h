#pragma once

#include "net/RequestConnection.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

// Accepts the terminals' request connections, each served by its own RequestConnection.
class RequestListener : public QObject {
    Q_OBJECT
public:
    RequestListener(Dispatcher& aDispatcher, ConnectionLimits aLimits, QObject* aParent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    void close() { fServer.close(); }

private:
    void accept();

    Dispatcher& fDispatcher;
    ConnectionLimits fLimits;
    QTcpServer fServer;
    int fOpenConnections = 0;
};
