#include "net/RequestConnection.h"

#include "ServerLog.h"
#include "protocol/Dispatcher.h"

#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;

RequestConnection::RequestConnection(QTcpSocket* aSocket, Dispatcher& aDispatcher,
                                     ConnectionLimits aLimits, QObject* aParent)
    : QObject(aParent), fSocket(aSocket), fDispatcher(aDispatcher), fLimits(aLimits) {
    fSocket->setParent(this);
    connect(fSocket, &QTcpSocket::readyRead, this, &RequestConnection::readRequest);
    connect(fSocket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    fDeadline.setSingleShot(true);
    connect(&fDeadline, &QTimer::timeout, this, &RequestConnection::timeOut);
    fDeadline.start(fLimits.timeoutMs);
    // Bytes may have arrived before the connection was taken from the listener.
    QMetaObject::invokeMethod(this, &RequestConnection::readRequest, Qt::QueuedConnection);
}

void RequestConnection::readRequest() {
    if (fAnswered) {
        fSocket->readAll();
        return;
    }
    fBuffer += fSocket->readAll();
    if (fBuffer.size() > fLimits.maxRequestBytes) {
        ServerLog(u"Odmítnut příliš velký požadavek z "_s + fSocket->peerAddress().toString());
        answer(Dispatcher::refusal(ErrorCode::RequestTooLarge, u"Požadavek je příliš velký"_s));
        return;
    }
    switch (fScanner.scan(fBuffer)) {
    case RequestScanner::State::Incomplete:
        return;
    case RequestScanner::State::Malformed:
        answer(Dispatcher::refusal(ErrorCode::MalformedRequest,
                                   u"Neplatný požadavek: text není JSON"_s));
        return;
    case RequestScanner::State::Complete:
        answer(fDispatcher.handle(fBuffer.left(fScanner.length())));
        return;
    }
}

void RequestConnection::timeOut() {
    if (fAnswered) {
        // The peer does not take the answer.
        fSocket->abort();
        return;
    }
    ServerLog(u"Požadavek z "_s + fSocket->peerAddress().toString() + u" nedorazil včas"_s);
    answer(Dispatcher::refusal(ErrorCode::RequestTimeout, u"Požadavek nedorazil celý včas"_s));
}

void RequestConnection::answer(const QByteArray& bytes) {
    fAnswered = true;
    fBuffer.clear();
    fSocket->write(bytes);
    fSocket->disconnectFromHost();
    fDeadline.start(fLimits.timeoutMs);
}
