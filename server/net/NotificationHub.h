#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <deque>
#include <utility>

class QTcpSocket;

// The terminals' notification connections: every listener gets the new content of each
// changed desk. What changed goes out at once, then in ticks: each tick sends every desk
// changed since the last one, once, with its latest content, so that under any load a
// change reaches the listeners within a tick. Terminals cut what they read into whole JSON
// values, so several notifications may arrive in one read.
//
// Listeners are taken only from addresses whose requests the server accepted lately (or in
// the first minutes after start, when terminals come back after a restart before their
// next request), and only a few per address.
class NotificationHub : public QObject {
    Q_OBJECT
public:
    explicit NotificationHub(int aCallerMemorySeconds = 900, QObject* aParent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    void close();
    void publish(int deskId, const QByteArray& message);
    // An accepted request came from this address.
    void callerAccepted(const QString& peer);

private:
    void accept();
    void sendPending();
    bool isRecentCaller(const QString& peer) const;

    QTcpServer fServer;
    QList<QTcpSocket*> fListeners;
    std::deque<std::pair<int, QByteArray>> fPending; // desk → its latest content, in order
    QTimer fPacer;
    const qint64 fCallerMemoryMs;
    QElapsedTimer fClock;                  // since the hub was made
    QHash<QString, qint64> fRecentCallers; // address → fClock time of its last accepted request
};
