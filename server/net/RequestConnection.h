#pragma once

#include "net/RequestBudget.h"
#include "net/RequestText.h"
#include "net/SocketHandle.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <sys/socket.h>

class Dispatcher;
class KeyChecks;

struct ConnectionLimits {
    qsizetype maxRequestBytes = 4 * 1024 * 1024;
    // Until its API login and key (which come first) have been checked.
    qsizetype maxUnknownCallerBytes = 64 * 1024;
    int timeoutMs = 10000;  // to receive the whole request, and again to deliver the answer
    int firstByteMs = 2000; // a terminal writes its request as soon as it has connected
    int drainMs = 1000;     // for the peer to close once it has its answer
};

// One request connection: reads until one complete JSON request has arrived, answers it,
// and closes once the peer has closed its side. Oversized, malformed and late requests are
// refused; a peer that does not take its answer in time is dropped. The caller's API login
// and key are checked as soon as they have arrived: until then the connection holds little,
// and a wrong key ends it before the rest is taken in.
class RequestConnection : public QObject {
public:
    using Finished = std::function<void(RequestConnection*)>;

    RequestConnection(SocketHandle aSocket, const sockaddr_storage& aPeer, Dispatcher& aDispatcher,
                      KeyChecks& aKeyChecks, ConnectionLimits aLimits, RequestBudget& aBudget,
                      Finished aFinished);

    // Serves what has already arrived and waits for the rest. The peer has usually sent the
    // whole request by the time it is accepted, so most answers go out right here.
    void start();

    // The peer's address as the log writes it.
    const QString& peer() const { return fPeerText; }
    // Waiting for the peer rather than serving it: nothing of a request arrived yet, or the
    // answer is out and only the peer's close is awaited.
    bool isIdle() const;
    // Taking in a request whose caller has not shown its credentials yet: a caller that has
    // is being checked, and a wrong key is refused by the check.
    bool awaitsCaller() const {
        return fPhase == Phase::Reading && !fCallerKnown && !fCallerChecking;
    }
    // What it holds of its request, counted in the budget.
    qsizetype held() const { return fHeld; }
    // Ends the connection without an answer, as when the peer closes.
    void drop();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Phase { Reading, CheckingKey, Writing, Draining, Closed };

    void readRequest();
    // What has arrived: checked against its limit, and served once whole.
    void takeRequest();
    void checkCaller();
    // The bytes taken in are counted in the budget; false when they do not fit.
    bool hold(qsizetype aBytes);
    void release();
    void serve(const QByteArray& request, bool keyChecked);
    void answer(const QByteArray& bytes);
    void writeAnswer();
    void drain();
    void finish();
    const QString& peerText() const { return fPeerText; }
    void watchReading(bool aEnabled);
    void watchWriting(bool aEnabled);

    SocketHandle fSocket;
    const sockaddr_storage fPeer;
    const QString fPeerText;
    Dispatcher& fDispatcher;
    KeyChecks& fKeyChecks;
    const ConnectionLimits fLimits;
    RequestBudget& fBudget;
    Finished fFinished;
    Phase fPhase = Phase::Reading;
    QByteArray fBuffer;  // the request while reading, the answer while writing
    qsizetype fHeld = 0; // of the request, counted in the budget
    bool fCallerKnown = false;
    bool fCallerChecking = false;
    bool fCallerPeeked = false; // the request does not start with the credentials
    qsizetype fWritten = 0;
    RequestScanner fScanner;
    QBasicTimer fDeadline;
    // Made on first need: most connections are answered before they would wake up.
    std::unique_ptr<QSocketNotifier> fReadable;
    std::unique_ptr<QSocketNotifier> fWritable;
};
