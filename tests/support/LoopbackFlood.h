#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>
#include <vector>

// Peers that flood a server: each source address keeps 32 connections sending the start of a
// large request that never ends, and opens a new one whenever the server ends one. Runs from
// construction to destruction.
class LoopbackFlood {
public:
    // aStarts: one request start per source address (127.0.25.1, .2, …).
    LoopbackFlood(const QString& aHost, quint16 aPort, const std::vector<QByteArray>& aStarts);
    ~LoopbackFlood();
    LoopbackFlood(const LoopbackFlood&) = delete;
    LoopbackFlood& operator=(const LoopbackFlood&) = delete;

    // A start without API login and key, and one with a key that is not the server's.
    static QByteArray WithoutCredentials();
    static QByteArray WithAWrongKey();

private:
    std::atomic<bool> fRunning = true;
    std::vector<std::thread> fPeers;
};
