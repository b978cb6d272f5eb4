#pragma once

#include <QByteArray>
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
class NotificationHub : public QObject {
    Q_OBJECT
public:
    explicit NotificationHub(QObject* aParent = nullptr);

    bool listen(const QHostAddress& address, quint16 port, QString* error);
    void close();
    void publish(int deskId, const QByteArray& message);

private:
    void accept();
    void sendNext();

    QTcpServer fServer;
    QList<QTcpSocket*> fListeners;
    std::deque<std::pair<int, QByteArray>> fQueue;
    QTimer fPacer;
};
