#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Looks for the Server application: the saved address, the support library's address, then
// every address of the local /24 network, on one port. The first candidate in that order
// that accepts a connection wins. After the saved address, candidates are probed in batches
// at once, so that hosts that never answer cost one connection time-out per batch rather
// than one each.
class TServerSearch {
public:
    static constexpr int kBatchSize = 64;

    struct TEvents {
        // The candidate whose answer is awaited now.
        std::function<void(const QString& aAddress)> Testing;
        std::function<bool()> StopRequested;
    };

    TServerSearch(QString aSavedServer, int aPort, TEvents aEvents);

    // The server's address, or none when no candidate answered or the search was stopped.
    std::optional<QString> Run();
    bool Stopped() const { return fStopped; }

private:
    QStringList Candidates() const;
    std::optional<QString> RunBatch(const QStringList& aBatch);
    bool StopRequested() const;

    QString fSavedServer;
    int fPort;
    TEvents fEvents;
    bool fStopped = false;
};
