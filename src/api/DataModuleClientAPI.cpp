/*
 * Holds the blocking request socket and the notification socket in one object, made on first use.
 * Callers connect and close the request socket around each exchange and record the operation under
 * way for error logging. The notification socket connects asynchronously and a single-shot timer
 * gives it up when it does not connect in time. Once connected it gets keep-alive, and its bytes
 * pass through a splitter that hands whole JSON messages to the notification handler.
 */
#include "api/DataModuleClientAPI.h"

#include "api/BroadcastNotifications.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

TDataModuleClientAPI::TDataModuleClientAPI() : fBroadcastSplitter(kMaxMessageSize) {
    connect(&fClientSocketBroadcast, &QTcpSocket::connected, this,
            &TDataModuleClientAPI::ClientSocketBroadcastConnected);
    connect(&fClientSocketBroadcast, &QTcpSocket::readyRead, this,
            &TDataModuleClientAPI::ClientSocketBroadcastRead);
    connect(&fClientSocketBroadcast, &QTcpSocket::errorOccurred, this,
            &TDataModuleClientAPI::ClientSocketBroadcastError);
    // A server that vanished mid-connect would otherwise hold the socket for the system's
    // two minutes of SYN retries.
    fBroadcastConnectLimit.setSingleShot(true);
    fBroadcastConnectLimit.setInterval(kConnectTimeoutMs);
    connect(&fBroadcastConnectLimit, &QTimer::timeout, this, [this] {
        // Only a connection still not made is aborted; one that connected meanwhile is kept.
        if (fClientSocketBroadcast.state() != QAbstractSocket::ConnectedState)
            fClientSocketBroadcast.abort();
    });
}

TDataModuleClientAPI::~TDataModuleClientAPI() = default;

bool TDataModuleClientAPI::ConnectClientSocket(const QString& aAddress, int aPort) {
    // Any earlier connection is closed first; this sets the operation to Disconnect just before it
    // becomes Connect.
    CloseClientSocket();
    fClientSocketAddress = aAddress;
    fOperation = SocketOperation::Connect;
    if (fClientSocket1.Connect(aAddress, aPort, kConnectTimeoutMs))
        return true;
    // A failed connect is logged once and reported as false, with no retry.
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
    // A failed name lookup overrides the recorded operation in the log line.
    const SocketOperation operation =
        fClientSocket1.LookupFailed() ? SocketOperation::Lookup : fOperation;
    Log(QStringLiteral("SOCKET - došlo ke komunikační chybě: ") +
        QString::number(fClientSocket1.ErrorNumber()) + QStringLiteral(", ErrorEvent:") +
        QString::number(int(operation)));
}

bool TDataModuleClientAPI::OpenBroadcast(const QString& aAddress) {
    // The timer is stopped and the old connection aborted before the splitter is reset, so neither
    // a pending timeout nor leftover bytes of the old connection reach the new one.
    fBroadcastConnectLimit.stop();
    fClientSocketBroadcast.abort();
    fBroadcastSplitter = JsonStreamSplitter(kMaxMessageSize);
    fClientSocketBroadcast.connectToHost(aAddress, kBroadcastPort);
    // connectToHost can fail at once and leave the socket unconnected; then no timer is started.
    if (fClientSocketBroadcast.state() == QAbstractSocket::UnconnectedState)
        return false;
    // The timer runs only while the connection is not yet made.
    if (!BroadcastActive())
        fBroadcastConnectLimit.start();
    return true;
}

bool TDataModuleClientAPI::BroadcastActive() const {
    return fClientSocketBroadcast.state() == QAbstractSocket::ConnectedState;
}

void TDataModuleClientAPI::ClientSocketBroadcastConnected() {
    fBroadcastConnectLimit.stop();
    // A keep-alive failure is only logged and the connection stays open without it; errno still
    // holds the failing call's error here.
    if (!EnableKeepAlive(fClientSocketBroadcast.socketDescriptor(), kBroadcastKeepIdleS,
                         kBroadcastKeepIntervalS, kBroadcastKeepCount))
        Log(QStringLiteral("Spojení pro oznámení serveru nemá keep-alive: ") +
            QString::fromLocal8Bit(std::strerror(errno)));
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

bool EnableKeepAlive(qintptr aSocket, int aIdleS, int aIntervalS, int aCount) {
    // A negative descriptor, as for a socket that is not open, fails without any system call.
    const int fd = int(aSocket);
    const int on = 1;
    // The chain stops at the first refused option, so errno belongs to that call, and any options
    // set before it stay set.
    return fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
           ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &aIdleS, sizeof aIdleS) == 0 &&
           ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &aIntervalS, sizeof aIntervalS) == 0 &&
           ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &aCount, sizeof aCount) == 0;
}

// Made on first use; released with the application object, while sockets may still close.
TDataModuleClientAPI& DataModuleClientAPI() {
    if (!gModule) {
        gModule = new TDataModuleClientAPI();
        // The module is deleted when the application object goes away. Clearing gModule lets a
        // later call make a new one.
        qAddPostRoutine([] {
            delete gModule;
            gModule = nullptr;
        });
    }
    return *gModule;
}
