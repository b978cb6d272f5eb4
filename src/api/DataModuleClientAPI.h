#pragma once

#include "api/BlockingClientSocket.h"
#include "data/JsonScanner.h"

#include <QObject>
#include <QTcpSocket>

// The two sockets of the server protocol, shared by both transport objects: the blocking
// request socket, opened and closed around every exchange, and the long-lived notification
// socket, which is only read.
class TDataModuleClientAPI : public QObject {
    Q_OBJECT
public:
    static constexpr int kBroadcastPort = 3332;
    static constexpr int kConnectTimeoutMs = 3000;
    // Far above any real answer or notification; more is refused rather than held.
    static constexpr qsizetype kMaxMessageSize = 64 * 1024 * 1024;

    enum class SocketOperation { General = 0, Send, Receive, Connect, Disconnect, Accept, Lookup };

    TDataModuleClientAPI();
    ~TDataModuleClientAPI() override;

    // The request socket. It waits on the calling thread and belongs to none, so the
    // sign-in search may test addresses from its worker thread.
    bool ConnectClientSocket(const QString& aAddress, int aPort);
    void CloseClientSocket();
    bool ClientSocketConnected() const;
    TBlockingClientSocket& ClientSocket1() { return fClientSocket1; }
    // The operation under way, for the error log line.
    void SetOperation(SocketOperation aOperation) { fOperation = aOperation; }
    // Logs the request socket's last error against the operation under way.
    void ClientSocket1Error();
    QString ClientSocketAddress() const { return fClientSocketAddress; }

    // The notification socket (non-blocking, events on this object's thread).
    bool OpenBroadcast(const QString& aAddress);
    bool BroadcastActive() const;

private:
    void ClientSocketBroadcastRead();
    void ClientSocketBroadcastError(QAbstractSocket::SocketError aError);

    TBlockingClientSocket fClientSocket1;
    QString fClientSocketAddress;
    SocketOperation fOperation = SocketOperation::General;

    QTcpSocket fClientSocketBroadcast;
    JsonStreamSplitter fBroadcastSplitter;
};

TDataModuleClientAPI& DataModuleClientAPI();
