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
    try {
        SaveErrorLog(aResult.Error);
    } catch (const std::exception&) {
    }
    Log(QStringLiteral("Test spojení se serverovou aplikací skončil s chybou: ") + aResult.Error);
}

} // namespace

TServerSearch::TServerSearch(QString aSavedServer, int aPort, TEvents aEvents)
    : fSavedServer(std::move(aSavedServer)), fPort(aPort), fEvents(std::move(aEvents)) {}

std::optional<QString> TServerSearch::Run() {
    const QStringList candidates = Candidates();
    // The saved address alone first: on a normal start it answers and nothing else is tried.
    qsizetype first = 0;
    qsizetype size = 1;
    while (first < candidates.size()) {
        if (StopRequested()) {
            fStopped = true;
            return std::nullopt;
        }
        if (auto found = RunBatch(candidates.mid(first, size)))
            return found;
        if (fStopped)
            return std::nullopt;
        first += size;
        size = kBatchSize;
    }
    return std::nullopt;
}

QStringList TServerSearch::Candidates() const {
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
    candidates.removeAll(QString());
    return candidates;
}

std::optional<QString> TServerSearch::RunBatch(const QStringList& aBatch) {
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
    const auto finish = [&cancel] { *cancel = true; };
    for (qsizetype i = 0; i < aBatch.size(); ++i) {
        if (fEvents.Testing)
            fEvents.Testing(aBatch[i]);
        auto& result = results[static_cast<std::size_t>(i)];
        while (result.wait_for(kStopCheck) != std::future_status::ready) {
            if (StopRequested()) {
                finish();
                fStopped = true;
                return std::nullopt;
            }
        }
        const TProbeResult answer = result.get();
        if (StopRequested()) {
            finish();
            fStopped = true;
            return std::nullopt;
        }
        if (answer.Answered) {
            finish();
            Log(QStringLiteral("Test proběhl úspěšně, adresa ") + aBatch[i] +
                QStringLiteral(" se uloží pro příští použití"));
            return aBatch[i];
        }
        LogFailedProbe(answer);
    }
    return std::nullopt;
}

bool TServerSearch::StopRequested() const {
    return fEvents.StopRequested && fEvents.StopRequested();
}
