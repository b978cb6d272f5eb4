// The server's throughput of "Desks" calls from four terminals at once, against the same
// clients on a raw echo of its answer. A second baseline in the
// same run is another server binary given in $TAVERNICA_BASELINE_SERVER (an earlier build):
// the ratio of the two tells what a change of the server costs. Without it only this build
// runs and its requests per second are printed. The same calls are measured again while four
// addresses flood the server with large requests of unchecked callers.
#include "LoopbackFlood.h"
#include "LoopbackPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPort = 3333;
constexpr const char* kEchoAddress = "127.0.50.12";
constexpr int kClients = 4;
constexpr int kCallsPerClient = 25; // per iteration
const char* const kEnvelope =
    R"("api_login":"demo","api_app_key":"demo-key","device_id":"BENCH-SERVER")";

// One request on its own connection, as a terminal makes it; the whole answer.
QByteArray Exchange(const char* aAddress, const QByteArray& aRequest) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    inet_pton(AF_INET, aAddress, &to.sin_addr);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 &&
        ::send(fd, aRequest.constData(), size_t(aRequest.size()), MSG_NOSIGNAL) ==
            aRequest.size()) {
        char buffer[65536];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, n);
    }
    ::close(fd);
    return answer;
}

QByteArray Request(const QByteArray& aMethod, const QByteArray& aPairs = {}) {
    QByteArray text = QByteArray("{") + kEnvelope + R"(,"method":")" + aMethod + '"';
    if (!aPairs.isEmpty())
        text += ',' + aPairs;
    return text + '}';
}

// A server with the demo restaurant, ten open desks of three lines each, and this bench's
// device registered; its log goes to a file, as a service's would.
class BenchServer {
public:
    BenchServer(const QString& aBinary, const char* aAddress) : fAddress(aAddress) {
        fProcess.setStandardErrorFile(fDir.filePath(QStringLiteral("server.log")));
        fProcess.setStandardOutputFile(QProcess::nullDevice());
        fProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        fProcess.start(aBinary, {QStringLiteral("--listen"), QString::fromLatin1(aAddress),
                                 QStringLiteral("--port"), QString::number(kPort),
                                 QStringLiteral("--db"), fDir.filePath(QStringLiteral("db.sqlite")),
                                 QStringLiteral("--seed"), QStringLiteral(TAVERNICA_DEMO_SEED)});
        const QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired() && !log().contains("Server naslouch"))
            QThread::msleep(20);
        fReady = log().contains("Server naslouch") &&
                 Exchange(aAddress, Request("RegisterClient")).startsWith("{\"status\":true");
        for (int desk = 1; fReady && desk <= 10; ++desk) {
            const QByteArray created = Exchange(
                aAddress,
                Request("CreateDesk",
                        QStringLiteral(R"("name":"Stůl %1","created_by":"1")").arg(desk).toUtf8()));
            const qsizetype at = created.indexOf("\"id\":") + 5;
            const QByteArray id = created.mid(at, created.indexOf(',', at) - at);
            QByteArray items;
            for (int line = 0; line < 3; ++line)
                items += QByteArray(line ? "," : "") +
                         R"({"product_id":"1","name":"Ležák","price":"59","count":"2"})";
            Exchange(aAddress,
                     Request("CloseDesk", R"("id":")" + id + R"(","items":[)" + items +
                                              R"(],"discounts":[],"note":"","user_id":"1")"));
        }
    }
    ~BenchServer() {
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }
    bool ready() const { return fReady; }
    const char* address() const { return fAddress; }

private:
    QByteArray log() const {
        QFile file(fDir.filePath(QStringLiteral("server.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir fDir;
    QProcess fProcess;
    const char* fAddress;
    bool fReady = false;
};

// Four terminals calling "Desks" at the address at once.
void DesksFromFourClientsAt(benchmark::State& state, const char* aAddress) {
    const QByteArray request = Request("Desks");
    std::atomic<int> refused{0};
    for (auto _ : state) {
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&] {
                for (int i = 0; i < kCallsPerClient; ++i)
                    if (!Exchange(aAddress, request).startsWith("{\"status\":true"))
                        ++refused;
            });
        for (std::thread& client : clients)
            client.join();
    }
    if (refused > 0)
        state.SkipWithError("Desks refused");
    state.SetItemsProcessed(state.iterations() * kClients * kCallsPerClient);
}

void DesksFromFourClients(benchmark::State& state, const BenchServer* aServer) {
    if (!aServer->ready()) {
        state.SkipWithError("the server did not come up");
        return;
    }
    DesksFromFourClientsAt(state, aServer->address());
}

void DesksUnderFlood(benchmark::State& state, const BenchServer* aServer) {
    const LoopbackFlood flood(QString::fromLatin1(aServer->address()), kPort,
                              {LoopbackFlood::WithoutCredentials(), LoopbackFlood::WithAWrongKey(),
                               LoopbackFlood::WithoutCredentials(),
                               LoopbackFlood::WithAWrongKey()});
    DesksFromFourClients(state, aServer);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& aRuns) override {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns)
            if (!run.error_occurred && run.aggregate_name == "median")
                fTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void PrintRates(const std::string& aMeasured, const std::string& aBaseline) const {
        const auto measured = fTimes.find(aMeasured);
        const auto baseline = fTimes.find(aBaseline);
        const double calls = kClients * kCallsPerClient;
        // Times are per iteration, in milliseconds.
        if (measured != fTimes.end())
            std::printf("%s: %.0f requests/s\n", aMeasured.c_str(),
                        calls * 1000 / measured->second);
        if (baseline != fTimes.end())
            std::printf("%s: %.0f requests/s\n", aBaseline.c_str(),
                        calls * 1000 / baseline->second);
        if (measured != fTimes.end() && baseline != fTimes.end())
            std::printf("ratio %s / %s = %.3f (time per call)\n", aMeasured.c_str(),
                        aBaseline.c_str(), measured->second / baseline->second);
    }

private:
    std::map<std::string, double> fTimes;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BenchServer current(QStringLiteral(TAVERNICA_SERVER_PATH), "127.0.50.10");
    const QString baselineBinary = qEnvironmentVariable("TAVERNICA_BASELINE_SERVER");
    std::unique_ptr<BenchServer> baseline;
    if (!baselineBinary.isEmpty())
        baseline = std::make_unique<BenchServer>(baselineBinary, "127.0.50.11");

    // The machine's noise comes in waves: short rounds of each, interleaved at random, and
    // their medians compared.
    auto measured = [](benchmark::internal::Benchmark* aBenchmark) {
        aBenchmark->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.3)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
    };
    // The floor: the same clients against a raw echo of the server's answer, one at a time as
    // the server's event loop takes them.
    const QByteArray desksAnswer = Exchange(current.address(), Request("Desks"));
    const LoopbackPeer echo(kEchoAddress, kPort,
                            [desksAnswer](const QByteArray&) { return desksAnswer; });
    measured(benchmark::RegisterBenchmark("BM_DesksFourClients", DesksFromFourClients, &current));
    measured(benchmark::RegisterBenchmark("BM_DesksFourClientsEcho", DesksFromFourClientsAt,
                                          kEchoAddress));
    measured(
        benchmark::RegisterBenchmark("BM_DesksFourClientsUnderFlood", DesksUnderFlood, &current));
    if (baseline)
        measured(benchmark::RegisterBenchmark("BM_DesksFourClientsBaseline", DesksFromFourClients,
                                              baseline.get()));

    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRates("BM_DesksFourClients", "BM_DesksFourClientsEcho");
    reporter.PrintRates("BM_DesksFourClients", "BM_DesksFourClientsBaseline");
    reporter.PrintRates("BM_DesksFourClientsUnderFlood", "BM_DesksFourClients");
    benchmark::Shutdown();
    return 0;
}
