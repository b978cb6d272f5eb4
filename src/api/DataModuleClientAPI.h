#pragma once

#include "data/JsonScanner.h"

#include <QObject>
#include <QTcpSocket>
#include <memory>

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

    // The request socket. It is made anew by each open, in the calling thread, so the
    // sign-in search may test addresses from its worker thread.
    bool ConnectClientSocket(const QString& aAddress, int aPort);
    void CloseClientSocket();
    bool ClientSocketConnected() const;
    QTcpSocket* ClientSocket1() const { return fClientSocket1.get(); }
    // The operation under way, for the error log line.
    void SetOperation(SocketOperation aOperation) { fOperation = aOperation; }
    QString ClientSocketAddress() const { return fClientSocketAddress; }

    // The notification socket (non-blocking, events on this object's thread).
    bool OpenBroadcast(const QString& aAddress);
    bool BroadcastActive() const;

private:
    void ClientSocket1Error(QAbstractSocket::SocketError aError);
    void ClientSocketBroadcastRead();
    void ClientSocketBroadcastError(QAbstractSocket::SocketError aError);

    std::unique_ptr<QTcpSocket> fClientSocket1;
    QString fClientSocketAddress;
    SocketOperation fOperation = SocketOperation::General;

    QTcpSocket fClientSocketBroadcast;
    JsonStreamSplitter fBroadcastSplitter;
};

TDataModuleClientAPI& DataModuleClientAPI();
