// How long the server search takes to find the servers of a /24 (one, at the 200th address)
// whose other hosts never answer, against the baseline of probing one candidate after another.
// The hosts are simulated (nothing leaves the process); a silent host costs kSilentMs, as a
// connection time-out would. BM_Ratio gives the ratio as a counter.
#include "RoundTiming.h"
#include "signin/login/ServerProbe.h"
#include "signin/login/ServerSearch.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int kSilentMs = 10;
constexpr int kPort = 3333;
const QString kPrefix = QStringLiteral("127.0.0.");
const QString kServer = kPrefix + QStringLiteral("200");
const QString kSaved = kPrefix + QStringLiteral("250");

bool SimulatedHost(const QString& aAddress, int, const std::atomic_bool& aCancel) {
    if (aAddress == kServer)
        return true;
    for (int waited = 0; waited < kSilentMs && !aCancel; ++waited)
        QThread::msleep(1);
    return false;
}

bool OneAfterAnother() {
    std::atomic_bool cancel{false};
    if (ProbeServer(kSaved, kPort, cancel))
        return false;
    for (int host = 1; host <= 255; ++host)
        if (ProbeServer(kPrefix + QString::number(host), kPort, cancel))
            return kPrefix + QString::number(host) == kServer;
    return false;
}

bool Search() {
    TServerSearch search(kSaved, kPort, {});
    return search.Run().contains(kServer);
}

template <bool (*Run)()> void BM_Run(benchmark::State& state) {
    for (auto _ : state)
        if (!Run())
            state.SkipWithError("the server was not found");
}

double SecondsOf(bool (*run)()) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(run());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The runs take turns, so that other work on the machine weighs on each alike.
void BM_Ratio(benchmark::State& state) {
    std::vector<double> ratios;
    for (auto _ : state)
        ratios.push_back(SecondsOf(Search) / SecondsOf(OneAfterAnother));
    state.counters["search/sequential"] = Median(ratios);
}

BENCHMARK(BM_Run<OneAfterAnother>)
    ->Name("BM_OneAfterAnother")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Run<Search>)->Name("BM_Search")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("TAVERNICA_LAN_PREFIX", kPrefix.toUtf8());
    qputenv("TAVERNICA_SERVER_HINT", QByteArray());
    QTemporaryDir logs; // the search logs every candidate
    QDir::setCurrent(logs.path());
    SetServerProbe(SimulatedHost);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
