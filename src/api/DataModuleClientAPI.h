#pragma once

#include "api/BlockingClientSocket.h"
#include "data/JsonScanner.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

// The two sockets of the server protocol, shared by both transport objects: the blocking
// request socket, opened and closed around every exchange, and the long-lived notification
// socket, which is only read.
class TDataModuleClientAPI : public QObject {
    Q_OBJECT
public:
    static constexpr int kBroadcastPort = 3332;
    static constexpr int kConnectTimeoutMs = 3000;
    // The notification connection is idle for long spells: keep-alive probes find a server
    // that lost power or a cut cable within about 11 s (5 s idle, then 3 probes 2 s apart).
    static constexpr int kBroadcastKeepIdleS = 5;
    static constexpr int kBroadcastKeepIntervalS = 2;
    static constexpr int kBroadcastKeepCount = 3;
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

    // The notification socket (non-blocking, events on this object's thread). Opening
    // gives whether the connection is made or under way; it is given up when not made
    // within kConnectTimeoutMs. Only a made connection counts as active, so the watchdog
    // opens again one that hangs.
    bool OpenBroadcast(const QString& aAddress);
    bool BroadcastActive() const;
    QAbstractSocket::SocketState BroadcastState() const { return fClientSocketBroadcast.state(); }
    qintptr BroadcastSocketDescriptor() const { return fClientSocketBroadcast.socketDescriptor(); }

private:
    void ClientSocketBroadcastConnected();
    void ClientSocketBroadcastRead();
    void ClientSocketBroadcastError(QAbstractSocket::SocketError aError);

    TBlockingClientSocket fClientSocket1;
    QString fClientSocketAddress;
    SocketOperation fOperation = SocketOperation::General;

    QTcpSocket fClientSocketBroadcast;
    QTimer fBroadcastConnectLimit;
    JsonStreamSplitter fBroadcastSplitter;
};

TDataModuleClientAPI& DataModuleClientAPI();

// Turns on TCP keep-alive with the given times on a connected socket; false when the
// system refuses one of them.
bool EnableKeepAlive(qintptr aSocket, int aIdleS, int aIntervalS, int aCount);
