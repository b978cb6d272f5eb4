#include "net/RequestConnection.h"

#include "ServerLog.h"
#include "net/CredentialsPeek.h"
#include "net/KeyChecks.h"
#include "protocol/Dispatcher.h"

#include <QPointer>
#include <QTimerEvent>
#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype kChunkBytes = 64 * 1024;

enum class Received { Data, Nothing, Closed };

// Appends what the socket holds, up to one chunk. A reset counts as closed.
Received ReceiveChunk(int aSocket, QByteArray& aBuffer) {
    char chunk[kChunkBytes];
    for (;;) {
        const ssize_t n = ::recv(aSocket, chunk, sizeof chunk, 0);
        if (n > 0) {
            aBuffer.append(chunk, n);
            return Received::Data;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Received::Nothing;
        return Received::Closed;
    }
}

} // namespace

RequestConnection::RequestConnection(SocketHandle aSocket, const sockaddr_storage& aPeer,
                                     Dispatcher& aDispatcher, KeyChecks& aKeyChecks,
                                     ConnectionLimits aLimits, RequestBudget& aBudget,
                                     Finished aFinished)
    : fSocket(std::move(aSocket)), fPeer(aPeer), fPeerText(PeerText(aPeer)),
      fDispatcher(aDispatcher), fKeyChecks(aKeyChecks), fLimits(aLimits), fBudget(aBudget),
      fFinished(std::move(aFinished)) {}

void RequestConnection::start() {
    readRequest();
    if (fPhase == Phase::Reading) {
        // A peer that connects and stays silent gets little time: the whole request time
        // starts with its first byte.
        fDeadline.start(fBuffer.isEmpty() ? std::min(fLimits.firstByteMs, fLimits.timeoutMs)
                                          : fLimits.timeoutMs,
                        this);
        watchReading(true);
    }
}

bool RequestConnection::isIdle() const {
    return (fPhase == Phase::Reading && fBuffer.isEmpty()) || fPhase == Phase::Draining;
}

void RequestConnection::drop() {
    if (fPhase != Phase::Closed)
        finish();
}

void RequestConnection::readRequest() {
    for (;;) {
        const qsizetype before = fBuffer.size();
        switch (ReceiveChunk(fSocket.descriptor(), fBuffer)) {
        case Received::Nothing:
            return;
        case Received::Closed:
            // The peer gave up before its request was whole: nobody to answer.
            finish();
            return;
        case Received::Data:
            if (before == 0 && fDeadline.isActive())
                fDeadline.start(fLimits.timeoutMs, this);
            break;
        }
        if (!hold(fBuffer.size() - before)) {
            ProcessRefusalLog().log(peerText(), u"Odmítnut požadavek z "_s + peerText() +
                                                    u": server drží příliš mnoho příchozích dat"_s);
            answer(Dispatcher::refusal(ErrorCode::RequestTooLarge,
                                       u"Server je přetížen, zkuste to znovu"_s));
            return;
        }
        checkCaller();
        takeRequest();
        if (fPhase != Phase::Reading || fCallerChecking)
            return;
    }
}

void RequestConnection::takeRequest() {
    if (fPhase != Phase::Reading)
        return;
    const qsizetype limit = fCallerKnown ? fLimits.maxRequestBytes : fLimits.maxUnknownCallerBytes;
    if (fBuffer.size() > limit) {
        if (fCallerChecking) {
            // The rest waits for the check.
            watchReading(false);
            return;
        }
        ProcessRefusalLog().log(peerText(), u"Odmítnut příliš velký požadavek z "_s + peerText());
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
        if (fCallerChecking) {
            watchReading(false);
            return;
        }
        serve(fBuffer.left(fScanner.length()), fCallerKnown);
        return;
    }
}

// Terminals write their API login and key first: once both are here, a remembered key lets
// the request grow to its full size, a wrong one ends the connection, and an unknown one is
// checked slowly meanwhile. A request that does not start with them is refused by the
// dispatch once whole.
void RequestConnection::checkCaller() {
    if (fCallerKnown || fCallerChecking || fCallerPeeked)
        return;
    const PeekedCredentials peeked = PeekCredentials(fBuffer);
    if (peeked.state == PeekedCredentials::State::NeedMore)
        return;
    fCallerPeeked = true;
    if (peeked.state == PeekedCredentials::State::Absent)
        return;
    const Dispatcher::CredentialsCheck check =
        fDispatcher.checkCredentials(peeked.login, peeked.key);
    if (check.accepted) {
        fCallerKnown = true;
        return;
    }
    fCallerChecking = true;
    const QPointer<RequestConnection> self(this);
    const bool started = fKeyChecks.submit(peerText(), *check.slowCheck, [self](bool verified) {
        if (!self || self->fPhase != Phase::Reading)
            return;
        self->fCallerChecking = false;
        if (!verified) {
            ProcessRefusalLog().log(
                self->peerText(), u"Odmítnut neplatný API login nebo klíč z "_s + self->peerText());
            self->answer(Dispatcher::accessDenied());
            return;
        }
        self->fCallerKnown = true;
        self->takeRequest();
        if (self->fPhase == Phase::Reading)
            self->watchReading(true);
    });
    if (!started) {
        fCallerChecking = false;
        answer(Dispatcher::accessDenied());
    }
}

bool RequestConnection::hold(qsizetype aBytes) {
    fHeld += aBytes;
    return fBudget.take(this, aBytes);
}

void RequestConnection::release() {
    fBudget.give(fHeld);
    fHeld = 0;
}

// A key this process has not verified yet waits for the key checks; the request is then
// dispatched again, or refused when the key is wrong.
void RequestConnection::serve(const QByteArray& request, bool keyChecked) {
    Dispatched dispatched = fDispatcher.dispatch(request, peerText(), keyChecked);
    if (!dispatched.keyCheck) {
        answer(dispatched.answer);
        return;
    }
    fPhase = Phase::CheckingKey;
    watchReading(false);
    const QPointer<RequestConnection> self(this);
    const bool started =
        fKeyChecks.submit(peerText(), *dispatched.keyCheck, [self, request](bool verified) {
            if (!self || self->fPhase != Phase::CheckingKey)
                return;
            if (verified) {
                self->serve(request, true);
                return;
            }
            ProcessRefusalLog().log(
                self->peerText(), u"Odmítnut neplatný API login nebo klíč z "_s + self->peerText());
            self->answer(Dispatcher::accessDenied());
        });
    if (!started)
        answer(Dispatcher::accessDenied());
}

void RequestConnection::timerEvent(QTimerEvent* event) {
    if (event->timerId() != fDeadline.timerId())
        return QObject::timerEvent(event);
    if (fPhase != Phase::Reading) {
        // The peer does not take the answer.
        finish();
        return;
    }
    ProcessRefusalLog().log(peerText(), u"Požadavek z "_s + peerText() + u" nedorazil včas"_s);
    answer(Dispatcher::refusal(ErrorCode::RequestTimeout, u"Požadavek nedorazil celý včas"_s));
}

void RequestConnection::answer(const QByteArray& bytes) {
    release();
    fPhase = Phase::Writing;
    fBuffer = bytes;
    watchReading(false);
    fDeadline.start(fLimits.timeoutMs, this);
    writeAnswer();
}

void RequestConnection::writeAnswer() {
    while (fWritten < fBuffer.size()) {
        const ssize_t n = ::send(fSocket.descriptor(), fBuffer.constData() + fWritten,
                                 static_cast<size_t>(fBuffer.size() - fWritten), MSG_NOSIGNAL);
        if (n >= 0) {
            fWritten += n;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            watchWriting(true);
            return;
        } else if (errno != EINTR) {
            finish();
            return;
        }
    }
    watchWriting(false);
    fBuffer.clear();
    ::shutdown(fSocket.descriptor(), SHUT_WR);
    fPhase = Phase::Draining;
    // A peer that keeps sending after its answer, as after a refusal of an oversized request,
    // is not waited for long.
    fDeadline.start(std::min(fLimits.drainMs, fLimits.timeoutMs), this);
    drain();
}

// Closing while the peer still sends would reset the connection and could take the answer
// with it: what the peer sends is read and dropped until it closes.
void RequestConnection::drain() {
    QByteArray dropped;
    for (;;) {
        switch (ReceiveChunk(fSocket.descriptor(), dropped)) {
        case Received::Data:
            dropped.clear();
            continue;
        case Received::Nothing:
            watchReading(true);
            return;
        case Received::Closed:
            finish();
            return;
        }
    }
}

void RequestConnection::finish() {
    release();
    fPhase = Phase::Closed;
    watchReading(false);
    watchWriting(false);
    fDeadline.stop();
    fSocket.close();
    fFinished(this);
}

void RequestConnection::watchReading(bool aEnabled) {
    if (!fReadable) {
        if (!aEnabled)
            return;
        fReadable = std::make_unique<QSocketNotifier>(fSocket.descriptor(), QSocketNotifier::Read);
        connect(fReadable.get(), &QSocketNotifier::activated, this, [this] {
            if (fPhase == Phase::Reading)
                readRequest();
            else if (fPhase == Phase::Draining)
                drain();
        });
    }
    fReadable->setEnabled(aEnabled);
}

void RequestConnection::watchWriting(bool aEnabled) {
    if (!fWritable) {
        if (!aEnabled)
            return;
        fWritable = std::make_unique<QSocketNotifier>(fSocket.descriptor(), QSocketNotifier::Write);
        connect(fWritable.get(), &QSocketNotifier::activated, this,
                &RequestConnection::writeAnswer);
    }
    fWritable->setEnabled(aEnabled);
}
