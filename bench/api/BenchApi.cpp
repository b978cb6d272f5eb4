#include "LoopbackPeer.h"
#include "ServerProcess.h"
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDesks.h"
#include "api/ClientRequestProductsList.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "platform/Cp1250.h"
#include "records/ProductsCache.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <map>
#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace {

// The benchmarks' block of loopback addresses (tests/support/LoopbackAddresses.h).
constexpr const char* kServer = "127.0.50.1";
constexpr const char* kCataloguePeer = "127.0.50.2";
constexpr const char* kEchoPeer = "127.0.50.3";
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

// Every catalogue call adds megabytes to the operation log; a fresh file for each keeps the
// disk and the page cache out of the figures.
void DropOperationLog(benchmark::State& state) {
    state.PauseTiming();
    QFile::remove(OperationLogFileName(DatePart(Clock::Now())));
    state.ResumeTiming();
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
        DropOperationLog(state);
        GetProductsCache().SetExpired();
        TClientRequestProductsList request(3);
        if (!request.Execute() || GetProductsCache().Count() != kProducts)
            state.SkipWithError("products did not reach the cache");
    }
    state.SetBytesProcessed(state.iterations() * Catalogue().size());
}

// A bare parse of the same bytes by RapidJSON into its own DOM, nothing read from it: what
// any JSON reading of the answer costs at least.
void BM_ProductsBareParse(benchmark::State& state) {
    for (auto _ : state) {
        std::string buffer(Catalogue().constData(), size_t(Catalogue().size()));
        rapidjson::Document document;
        document.ParseInsitu(buffer.data());
        if (document.HasParseError() || !document["products"].IsArray())
            state.SkipWithError("catalogue is not JSON");
    }
    state.SetBytesProcessed(state.iterations() * Catalogue().size());
}

// The four lines the protocol logs with a catalogue answer (the chunks, the whole answer
// received, the call's result, the answer being read): the floor of any client that logs them.
void BM_ProductsAnswerLogLines(benchmark::State& state) {
    for (auto _ : state) {
        DropOperationLog(state);
        Log(u"Serverová aplikací vrací buffer: ", QByteArrayView(Catalogue()));
        Log(u"ClientSocket dostal korektní odpověď: ", QByteArrayView(Catalogue()));
        Log(u"Volání vrací korektní odpověd: ", QByteArrayView(Catalogue()));
        Log(u"Zpracovávám odpověď: ", QByteArrayView(Catalogue()));
    }
    state.SetBytesProcessed(state.iterations() * Catalogue().size());
}

// A real tavernica-server with a fresh demo database, for as long as the run lasts.
class BenchServer {
public:
    BenchServer()
        : fProcess({QStringLiteral(TAVERNICA_SERVER_PATH),
                    QString::fromLatin1(kServer),
                    kPort,
                    fDir.filePath(QStringLiteral("bench.sqlite")),
                    QStringLiteral(TAVERNICA_DEMO_SEED),
                    fDir.path(),
                    {}}) {
        fProcess.start();
    }

private:
    QTemporaryDir fDir;
    ServerProcess fProcess;
};

// The "Desks" request as the table map sends it, from a registered device.
QByteArray DesksRequest() {
    ClientAPI().SetServerIP(QString::fromLatin1(kServer));
    ClientAPI().SetPort(kPort);
    ClientAPI().RegisterDevice(false);
    TClientRequestDesks request;
    request.Method = QStringLiteral("Desks");
    return request.RequestData();
}

void BM_DesksRawEcho(benchmark::State& state) {
    const QByteArray request = DesksRequest();
    LoopbackPeer peer(kEchoPeer, kPort, [](const QByteArray& aRequest) { return aRequest; });
    for (auto _ : state)
        if (RawExchange(kEchoPeer, kPort, request).size() != request.size())
            state.SkipWithError("echo incomplete");
}

// The same bytes straight to the server: what the server itself takes.
void BM_DesksRawServer(benchmark::State& state) {
    const QByteArray request = DesksRequest();
    for (auto _ : state)
        if (!RawExchange(kServer, kPort, request).startsWith("{\"status\":true")) {
            state.SkipWithError("Desks refused");
            break;
        }
}

void BM_DesksCall(benchmark::State& state) {
    const QByteArray request = DesksRequest();
    QByteArray answer;
    for (auto _ : state)
        if (!ClientAPI().Call(request, answer) || !answer.startsWith("{\"status\":true")) {
            state.SkipWithError(QByteArray("Desks refused: " + answer.left(200)).constData());
            break;
        }
}

// The machine's noise comes in waves: seven short rounds of each, interleaved at random
// (set in main), and their medians compared.
void Measured(benchmark::internal::Benchmark* aBenchmark) {
    aBenchmark->Unit(benchmark::kMillisecond)
        ->MinTime(0.2)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_DesksRawEcho)->Apply(Measured);
BENCHMARK(BM_DesksRawServer)->Apply(Measured);
BENCHMARK(BM_DesksCall)->Apply(Measured);
BENCHMARK(BM_ProductsRawTransfer)->Apply(Measured);
BENCHMARK(BM_ProductsIntoCache)->Apply(Measured);
BENCHMARK(BM_ProductsBareParse)->Apply(Measured);
BENCHMARK(BM_ProductsAnswerLogLines)->Apply(Measured);

// Collects the median time of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& aRuns) override {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns)
            if (!run.error_occurred && run.aggregate_name == "median")
                fTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void PrintRatio(const std::string& aMeasured, const std::string& aBaseline,
                    const char* aNote) const {
        const auto measured = fTimes.find(aMeasured);
        const auto baseline = fTimes.find(aBaseline);
        if (measured == fTimes.end() || baseline == fTimes.end())
            return;
        std::printf("ratio %s / %s = %.2f (%s)\n", aMeasured.c_str(), aBaseline.c_str(),
                    measured->second / baseline->second, aNote);
    }

private:
    std::map<std::string, double> fTimes;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir logs; // the requests log every step; keep that out of the caller's folder
    QDir::setCurrent(logs.path());
    GetApiAccess() = {QStringLiteral("demo"), QStringLiteral("demo-key")};
    EnvelopeSources().DeviceID = [] { return QStringLiteral("BENCH"); };
    const BenchServer server;

    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_DesksCall", "BM_DesksRawEcho", "aim <= 1.5");
    reporter.PrintRatio("BM_DesksCall", "BM_DesksRawServer", "the client's own share");
    reporter.PrintRatio("BM_ProductsIntoCache", "BM_ProductsRawTransfer", "aim <= 8");
    reporter.PrintRatio("BM_ProductsBareParse", "BM_ProductsRawTransfer",
                        "a bare RapidJSON parse alone");
    reporter.PrintRatio("BM_ProductsAnswerLogLines", "BM_ProductsRawTransfer",
                        "the required log lines alone");
    benchmark::Shutdown();
    return 0;
}
