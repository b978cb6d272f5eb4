#include "api/DataModuleClientAPI.h"

#include "api/BroadcastNotifications.h"
#include "core/Log.h"

#include <QCoreApplication>

TDataModuleClientAPI::TDataModuleClientAPI() : fBroadcastSplitter(kMaxMessageSize) {
    connect(&fClientSocketBroadcast, &QTcpSocket::readyRead, this,
            &TDataModuleClientAPI::ClientSocketBroadcastRead);
    connect(&fClientSocketBroadcast, &QTcpSocket::errorOccurred, this,
            &TDataModuleClientAPI::ClientSocketBroadcastError);
}

TDataModuleClientAPI::~TDataModuleClientAPI() = default;

bool TDataModuleClientAPI::ConnectClientSocket(const QString& aAddress, int aPort) {
    CloseClientSocket();
    fClientSocketAddress = aAddress;
    fOperation = SocketOperation::Connect;
    if (fClientSocket1.Connect(aAddress, aPort, kConnectTimeoutMs))
        return true;
    ClientSocket1Error();
    return false;
}

void TDataModuleClientAPI::CloseClientSocket() {
    fOperation = SocketOperation::Disconnect;
    fClientSocket1.Close();
}

bool TDataModuleClientAPI::ClientSocketConnected() const {
    return fClientSocket1.Connected();
}

void TDataModuleClientAPI::ClientSocket1Error() {
    const SocketOperation operation =
        fClientSocket1.LookupFailed() ? SocketOperation::Lookup : fOperation;
    Log(QStringLiteral("SOCKET - došlo ke komunikační chybě: ") +
        QString::number(fClientSocket1.ErrorNumber()) + QStringLiteral(", ErrorEvent:") +
        QString::number(int(operation)));
}

bool TDataModuleClientAPI::OpenBroadcast(const QString& aAddress) {
    fClientSocketBroadcast.abort();
    fBroadcastSplitter = JsonStreamSplitter(kMaxMessageSize);
    fClientSocketBroadcast.connectToHost(aAddress, kBroadcastPort);
    return BroadcastActive();
}

bool TDataModuleClientAPI::BroadcastActive() const {
    const auto state = fClientSocketBroadcast.state();
    return state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState ||
           state == QAbstractSocket::ConnectedState;
}

// No framing on this connection: the bytes are buffered and cut into whole JSON values,
// so two notifications in one read and one notification over two reads both arrive whole.
void TDataModuleClientAPI::ClientSocketBroadcastRead() {
    const auto messages = fBroadcastSplitter.feed(fClientSocketBroadcast.readAll());
    for (const QByteArray& message : messages)
        HandleBroadcastNotification(message);
}

// Errors of the notification socket are swallowed: the watchdog reconnects.
void TDataModuleClientAPI::ClientSocketBroadcastError(QAbstractSocket::SocketError) {}

namespace {
TDataModuleClientAPI* gModule = nullptr;
}

// Made on first use; released with the application object, while sockets may still close.
TDataModuleClientAPI& DataModuleClientAPI() {
    if (!gModule) {
        gModule = new TDataModuleClientAPI();
        qAddPostRoutine([] {
            delete gModule;
            gModule = nullptr;
        });
    }
    return *gModule;
}
