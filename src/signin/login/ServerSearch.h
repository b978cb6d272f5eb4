#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Looks for the Server application: the saved address, the support library's address, then
// every address of the local /24 network, on one port. A saved address that accepts a
// connection is the answer; otherwise every other candidate that does, in that order, so that
// the user can choose among several. A search the user asked for lists every one. After the saved
// address, candidates are probed in batches at once, so that hosts that never answer cost one
// connection time-out per batch rather than one each.
class TServerSearch {
public:
    static constexpr int kBatchSize = 64;

    struct TEvents {
        // The candidate whose answer is awaited now.
        std::function<void(const QString& aAddress)> Testing;
        std::function<bool()> StopRequested;
    };

    enum class TScope { SavedFirst, Every };

    TServerSearch(QString aSavedServer, int aPort, TEvents aEvents,
                  TScope aScope = TScope::SavedFirst);

    // The addresses that answered; none when no candidate did or the search was stopped.
    QStringList Run();
    bool Stopped() const { return fStopped; }

private:
    QStringList Candidates() const;
    // The batch's addresses that answered; false when the search was stopped meanwhile.
    bool RunBatch(const QStringList& aBatch, QStringList& aAnswered);
    bool StopRequested() const;

    QString fSavedServer;
    int fPort;
    TEvents fEvents;
    TScope fScope;
    bool fStopped = false;
};
