#pragma once

#include "protocol/Dispatcher.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <deque>
#include <functional>

// Runs the slow API key checks on a small pool of its own threads, so that a flood of wrong
// keys never holds up the event loop; a terminal whose key was verified before does not
// come here at all. An address that sent many wrong keys lately, or has many checks waiting,
// is refused at once for a while.
class KeyChecks : public QObject {
public:
    static constexpr int kThreads = 2;
    static constexpr int kMaxWaitingPerPeer = 4;
    static constexpr int kMaxWaiting = 64;
    static constexpr int kWrongKeysPerWindow = 10;
    static constexpr qint64 kWindowMs = 10000;

    using Done = std::function<void(bool verified)>;

    explicit KeyChecks(QObject* aParent = nullptr);
    ~KeyChecks() override;

    // Starts the check; aDone is called on this object's thread with its outcome. False, with
    // nothing started, when the peer is refused at once.
    bool submit(const QString& peer, const KeyCheck& check, Done aDone);

private:
    struct Peer {
        int waiting = 0;
        std::deque<qint64> wrongKeys; // fClock times within the window
    };

    void finished(const QString& peer, bool verified, const Done& done);
    void forgetOld(Peer& peer) const;

    QThreadPool fPool;
    QElapsedTimer fClock;
    QHash<QString, Peer> fPeers;
    int fWaiting = 0;
};
