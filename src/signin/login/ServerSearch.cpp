/*
 * Run builds the candidate list and probes it in batches. The saved address goes alone; after
 * that, up to kBatchSize addresses run at a time, each on its own std::async thread. RunBatch
 * collects the results in list order. It reports each awaited address through Testing and checks
 * StopRequested every 20 ms. A stop sets the shared cancel flag so that pending probes end
 * quickly, and the whole search returns no addresses. Exceptions from a probe become logged errors
 * rather than ending the search.
 */
#include "signin/login/ServerSearch.h"

#include "core/Errors.h"
#include "core/LocalAddress.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "signin/login/ServerProbe.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace {

constexpr auto kStopCheck = std::chrono::milliseconds(20);
constexpr int kLastHostNumber = 255;

struct TProbeResult {
    bool Answered = false;
    QString Error; // the probe failed with this error
};

// Any std::exception from the probe becomes a failed result carrying its message, so one failing
// address does not abort the batch.
TProbeResult RunProbe(const QString& aAddress, int aPort, const std::atomic_bool& aCancel) {
    try {
        return {ProbeServer(aAddress, aPort, aCancel), {}};
    } catch (const std::exception& error) {
        return {false, ErrorMessage(error)};
    }
}

void LogFailedProbe(const TProbeResult& aResult) {
    if (aResult.Error.isEmpty()) {
        Log(QStringLiteral("Aplikace se nedokázala připojit k serverové aplikaci"));
        return;
    }
    // A std::exception thrown while writing the error log is swallowed, so the plain log line
    // below is still written.
    try {
        SaveErrorLog(aResult.Error);
    } catch (const std::exception&) {
    }
    Log(QStringLiteral("Test spojení se serverovou aplikací skončil s chybou: ") + aResult.Error);
}

} // namespace

TServerSearch::TServerSearch(QString aSavedServer, int aPort, TEvents aEvents, TScope aScope)
    : fSavedServer(std::move(aSavedServer)), fPort(aPort), fEvents(std::move(aEvents)),
      fScope(aScope) {}

QStringList TServerSearch::Run() {
    const QStringList candidates = Candidates();
    QStringList answered;
    // The saved address alone first: on a normal start it answers and nothing else is tried.
    qsizetype first = 0;
    qsizetype size = 1;
    while (first < candidates.size()) {
        if (StopRequested() || !RunBatch(candidates.mid(first, size), answered)) {
            fStopped = true;
            return {};
        }
        // With SavedFirst, an answer from the saved address ends the search. With Every, the
        // search goes on, and the saved address may answer again within the network range;
        // removeDuplicates drops that second entry.
        if (first == 0 && !answered.isEmpty() && fScope == TScope::SavedFirst)
            return answered;
        first += size;
        // After the first round every batch has kBatchSize candidates, and mid clips the last one.
        // Example: 1 saved, 1 library and 255 network addresses make 257 candidates, probed in
        // batches of 1, 64, 64, 64, 64.
        size = kBatchSize;
    }
    answered.removeDuplicates();
    return answered;
}

QStringList TServerSearch::Candidates() const {
    // Host numbers 1 to 255 are appended to this prefix, so it has to end with the dot of the
    // local /24 network.
    const QString prefix = GetLocalIP(false);
    Log(QStringLiteral("Lokální adresa v síti ") + prefix + QStringLiteral(" ... pro vyhledávání"));
    QStringList candidates{fSavedServer};
    try {
        candidates.append(GetIPAddress());
    } catch (const std::exception&) {
        Log(QStringLiteral("Chyba při hledání adresy serveru"));
        candidates.removeAll(QString());
        return candidates;
    }
    for (int host = 1; host <= kLastHostNumber; ++host)
        candidates.append(prefix + QString::number(host));
    // Drops empty entries, such as an empty saved address.
    candidates.removeAll(QString());
    return candidates;
}

bool TServerSearch::RunBatch(const QStringList& aBatch, QStringList& aAnswered) {
    // Held by shared_ptr and captured by every probe lambda, so all threads of the batch watch the
    // same flag.
    auto cancel = std::make_shared<std::atomic_bool>(false);
    std::vector<std::future<TProbeResult>> results;
    for (const QString& address : aBatch) {
        Log(QStringLiteral("Složení adresy serverové aplikace pro test spojení"));
        Log(QStringLiteral("Testuji připojení k adrese ") + address + u':' +
            QString::number(fPort));
        results.push_back(std::async(std::launch::async, [address, port = fPort, cancel] {
            return RunProbe(address, port, *cancel);
        }));
    }
    // Destroying the futures waits for the probes, which end at once when cancelled.
    for (qsizetype i = 0; i < aBatch.size(); ++i) {
        if (fEvents.Testing)
            fEvents.Testing(aBatch[i]);
        auto& result = results[static_cast<std::size_t>(i)];
        while (result.wait_for(kStopCheck) != std::future_status::ready) {
            if (StopRequested()) {
                *cancel = true;
                return false;
            }
        }
        const TProbeResult answer = result.get();
        // A stop requested just as a result arrived still discards the batch and ends the search.
        if (StopRequested()) {
            *cancel = true;
            return false;
        }
        if (answer.Answered) {
            Log(QStringLiteral("Test proběhl úspěšně, server odpovídá na adrese ") + aBatch[i]);
            aAnswered << aBatch[i];
        } else {
            LogFailedProbe(answer);
        }
    }
    return true;
}

bool TServerSearch::StopRequested() const {
    return fEvents.StopRequested && fEvents.StopRequested();
}
