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
// changed desk. A terminal takes each read as one message, so messages go out one at a
// time with a pause between them, and a desk changed again before its turn is sent once,
// with its latest content.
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
    void sendNext();
    bool isRecentCaller(const QString& peer) const;

    QTcpServer fServer;
    QList<QTcpSocket*> fListeners;
    std::deque<std::pair<int, QByteArray>> fQueue;
    QTimer fPacer;
    const qint64 fCallerMemoryMs;
    QElapsedTimer fClock;                  // since the hub was made
    QHash<QString, qint64> fRecentCallers; // address → fClock time of its last accepted request
};
