/*
 * Runs API key checks on its own thread pool and limits them per peer address. Each submit counts
 * one more waiting check. The worker posts its result back to this object's thread, where finished
 * updates the counts, records the time of a wrong key and calls the callback.
 */
#include "net/KeyChecks.h"

#include "ServerLog.h"
#include "protocol/VerifiedKeys.h"

#include <QMetaObject>

using namespace Qt::Literals::StringLiterals;

KeyChecks::KeyChecks(QObject* aParent) : QObject(aParent) {
    fPool.setMaxThreadCount(kThreads);
    fClock.start();
}

KeyChecks::~KeyChecks() {
    // Tasks not yet started are dropped, so their callbacks never run; tasks already running are
    // waited for.
    fPool.clear();
    fPool.waitForDone();
}

void KeyChecks::forgetOld(Peer& peer) const {
    const qint64 now = fClock.elapsed();
    // Example: with a 10 s window, a wrong key at 3 s is forgotten once the clock reaches 13 s.
    while (!peer.wrongKeys.empty() && now - peer.wrongKeys.front() >= kWindowMs)
        peer.wrongKeys.pop_front();
}

bool KeyChecks::submit(const QString& peer, const KeyCheck& check, Done aDone) {
    Peer& state = fPeers[peer];
    forgetOld(state);
    if (fWaiting >= kMaxWaiting || state.waiting >= kMaxWaitingPerPeer ||
        int(state.wrongKeys.size()) >= kWrongKeysPerWindow) {
        ProcessRefusalLog().log(peer, u"Odmítnuta kontrola API klíče z "_s + peer +
                                          u": příliš mnoho neplatných klíčů nebo čekajících "
                                          u"kontrol"_s);
        // fPeers[peer] above created the entry, so an empty one is removed again.
        if (state.waiting == 0 && state.wrongKeys.empty())
            fPeers.remove(peer);
        return false;
    }
    ++state.waiting;
    ++fWaiting;
    // This object outlives every task (its destructor waits for them); a result posted while
    // it is being destroyed is dropped with it.
    fPool.start([this, peer, check, done = std::move(aDone)] {
        const bool verified = ProcessVerifiedKeys().check(check.login, check.key, check.storedHash);
        QMetaObject::invokeMethod(
            this, [this, peer, verified, done] { finished(peer, verified, done); },
            Qt::QueuedConnection);
    });
    return true;
}

void KeyChecks::finished(const QString& peer, bool verified, const Done& done) {
    --fWaiting;
    Peer& state = fPeers[peer];
    --state.waiting;
    if (!verified)
        state.wrongKeys.push_back(fClock.elapsed());
    forgetOld(state);
    if (state.waiting == 0 && state.wrongKeys.empty())
        fPeers.remove(peer);
    done(verified);
}
