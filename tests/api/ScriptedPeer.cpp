/*
 * A test server that runs on its own thread and answers one connection per scripted Answer, in
 * order. For each connection it reads until JsonScanner sees a whole request value, then writes
 * the answer's pieces with their delays, then closes or waits for the client to leave. It records
 * the request and whether the client left under the mutex that Requests and ClientLeft also lock.
 * The constructor returns once the server listens or the thread has ended. The destructor waits
 * for the thread, so it lasts until every answer is served or an accept times out.
 */
#include "ScriptedPeer.h"

#include "data/JsonScanner.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {
constexpr int kAcceptTimeoutMs = 15000;
constexpr int kHoldTimeoutMs = 15000;
} // namespace

ScriptedPeer::ScriptedPeer(const QHostAddress& aAddress, quint16 aPort,
                           std::vector<Answer> aAnswers)
    : fAnswers(std::move(aAnswers)) {
    fThread.reset(QThread::create([this, aAddress, aPort] { Serve(aAddress, aPort); }));
    fThread->start();
    // Waits until Serve is listening, or has given up, so a client that connects right after
    // construction finds the port open.
    while (!fListening && !fThread->isFinished())
        QThread::msleep(1);
}

ScriptedPeer::~ScriptedPeer() {
    Finish();
}

void ScriptedPeer::Finish() {
    fThread->wait();
}

std::vector<QByteArray> ScriptedPeer::Requests() const {
    QMutexLocker lock(&fMutex);
    return fRequests;
}

std::vector<bool> ScriptedPeer::ClientLeft() const {
    QMutexLocker lock(&fMutex);
    return fClientLeft;
}

void ScriptedPeer::Serve(const QHostAddress& aAddress, quint16 aPort) {
    QTcpServer server;
    if (!server.listen(aAddress, aPort)) {
        qWarning("scripted peer cannot listen: %s", qPrintable(server.errorString()));
        return;
    }
    fListening = true;
    for (const Answer& answer : fAnswers) {
        if (!server.waitForNewConnection(kAcceptTimeoutMs))
            return;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        QByteArray request;
        JsonScanner scanner;
        // Reading stops at the end of the first whole value, or after 2 s without data; the bytes
        // read are kept even if incomplete.
        while (!scanner.complete() && socket->waitForReadyRead(2000)) {
            const QByteArray bytes = socket->readAll();
            request += bytes;
            scanner.feed(bytes);
        }
        for (const Piece& piece : answer.pieces) {
            // The delay before each piece lets a test split an answer in time as well as in bytes.
            QThread::msleep(static_cast<unsigned long>(piece.delayMs));
            socket->write(piece.bytes);
            while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(5000)) {
            }
        }
        bool left = false;
        if (answer.close)
            socket->disconnectFromHost();
        else
            left = socket->state() == QAbstractSocket::UnconnectedState ||
                   socket->waitForDisconnected(kHoldTimeoutMs);
        // Gives a pending disconnect up to 1 s to finish before the socket is destroyed.
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(1000);
        QMutexLocker lock(&fMutex);
        fRequests.push_back(request);
        fClientLeft.push_back(left);
    }
}
