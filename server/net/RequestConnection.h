#pragma once

#include "net/RequestText.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class Dispatcher;
class QTcpSocket;

struct ConnectionLimits {
    qsizetype maxRequestBytes = 4 * 1024 * 1024;
    int timeoutMs = 10000; // to receive the whole request, and again to deliver the answer
};

// One request connection: reads until one complete JSON request has arrived, answers it
// and closes. Oversized, malformed and late requests are refused.
class RequestConnection : public QObject {
    Q_OBJECT
public:
    RequestConnection(QTcpSocket* aSocket, Dispatcher& aDispatcher, ConnectionLimits aLimits,
                      QObject* aParent);

private:
    void readRequest();
    void timeOut();
    void answer(const QByteArray& bytes);

    QTcpSocket* fSocket;
    Dispatcher& fDispatcher;
    ConnectionLimits fLimits;
    QByteArray fBuffer;
    RequestScanner fScanner;
    QTimer fDeadline;
    bool fAnswered = false;
};
