#include "LoopbackPeer.h"
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestProductsList.h"
#include "platform/Cp1250.h"
#include "records/ProductsCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr const char* kCataloguePeer = "127.0.0.42";
constexpr int kPort = 3333;
constexpr int kProducts = 5000;

// A catalogue of the shape the server sends, in the system code page.
QByteArray ProductsAnswer() {
    QString text = QStringLiteral("{\"status\":true,\"products\":[");
    for (int i = 1; i <= kProducts; ++i) {
        if (i > 1)
            text += u',';
        text += QStringLiteral(
                    "{\"product_id\":%1,\"category_id\":%2,\"name\":\"Výrobek číslo %1\","
                    "\"position\":%1,\"price_normal\":\"59\",\"price_reduced\":\"55\","
                    "\"category_color\":\"#E8A317\",\"vat\":{\"normal\":\"FULL\",\"takeaway\":"
                    "\"REDUCED\"},\"ean\":\"85940050%1\",\"plu\":\"%1\",\"half\":{\"enabled\":"
                    "false},\"on_table_close\":{\"auto_print\":false}}")
                    .arg(i)
                    .arg(i % 10 + 1);
    }
    text += QStringLiteral("]}");
    return cp1250::encode(text);
}

const QByteArray& Catalogue() {
    static const QByteArray answer = ProductsAnswer();
    return answer;
}

QByteArray ProductsRequest() {
    return QByteArrayLiteral("{\"method\":\"ProductsList\"}");
}

void BM_ProductsRawTransfer(benchmark::State& state) {
    LoopbackPeer peer(kCataloguePeer, kPort, [](const QByteArray&) { return Catalogue(); });
    for (auto _ : state) {
        const QByteArray received = RawExchange(kCataloguePeer, kPort, ProductsRequest());
        if (received.size() != Catalogue().size())
            state.SkipWithError("incomplete transfer");
    }
    state.SetBytesProcessed(state.iterations() * Catalogue().size());
}

void BM_ProductsIntoCache(benchmark::State& state) {
    LoopbackPeer peer(kCataloguePeer, kPort, [](const QByteArray&) { return Catalogue(); });
    ClientAPI().SetServerIP(QString::fromLatin1(kCataloguePeer));
    ClientAPI().SetPort(kPort);
    for (auto _ : state) {
        GetProductsCache().SetExpired();
        TClientRequestProductsList request(3);
        if (!request.Execute() || GetProductsCache().Count() != kProducts)
            state.SkipWithError("products did not reach the cache");
    }
    state.SetBytesProcessed(state.iterations() * Catalogue().size());
}

BENCHMARK(BM_ProductsRawTransfer)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ProductsIntoCache)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Collects the mean time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& aRuns) override {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns)
            if (!run.error_occurred)
                fTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void PrintRatio(const std::string& aMeasured, const std::string& aBaseline, double aAim) const {
        const auto measured = fTimes.find(aMeasured);
        const auto baseline = fTimes.find(aBaseline);
        if (measured == fTimes.end() || baseline == fTimes.end())
            return;
        std::printf("ratio %s / %s = %.2f (aim <= %.1f)\n", aMeasured.c_str(), aBaseline.c_str(),
                    measured->second / baseline->second, aAim);
    }

private:
    std::map<std::string, double> fTimes;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir logs; // the requests log every step; keep that out of the caller's folder
    QDir::setCurrent(logs.path());
    GetApiAccess() = {QStringLiteral("bench"), QStringLiteral("bench-key")};
    EnvelopeSources().DeviceID = [] { return QStringLiteral("BENCH"); };

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ProductsIntoCache", "BM_ProductsRawTransfer", 2.0);
    benchmark::Shutdown();
    return 0;
}
