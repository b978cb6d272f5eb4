// Sending a table of 300 lines whose revision another till made stale (the send refused with
// the table as it is, the waiter's work played on it, the send again) against sending the same
// table at its current revision. Both sends add one line to the table, on a real server; the
// two take turns, so that the table's growth and other work on the machine weigh on both
// alike. BM_Ratio gives the median ratio and both sends' wall-clock times; the aim is at most
// 1.5.
#include "RoundTiming.h"
#include "ServerProcess.h"
#include "api/ApiAccess.h"
#include "api/CatalogueDownload.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDesks.h"
#include "api/bill/DeskOperations.h"
#include "orders/bill/Bill.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr const char* kServer = "127.0.50.50";
constexpr int kLines = 300;
constexpr int kProducts = 60; // the demo restaurant's first ones, in five courses

// One till's bill of the table and the operations on it.
struct Till {
    TBill Bill;
    TDeskOperations Desk{Bill, {}};
    int Product = 0;

    // One new line, a product in a course of its own.
    bool AddLine() {
        Product = Product % kProducts + 1;
        Bill.NewCourse();
        return Bill.AddProduct(Product, 1, false);
    }
};

Till* gTill = nullptr;  // the till measured
Till* gOther = nullptr; // the till that makes it stale

// One send of a new line; its wall-clock seconds, or a negative figure when it did not send.
double SendSeconds(bool aStale) {
    if (aStale) {
        gOther->Desk.RefreshSez();
        if (!gOther->AddLine() ||
            gOther->Desk.CloseDesk(false) != TDeskOperations::TSendResult::Sent)
            return -1;
    } else {
        gTill->Desk.RefreshSez();
    }
    if (!gTill->AddLine())
        return -1;
    const auto start = std::chrono::steady_clock::now();
    const bool sent = gTill->Desk.CloseDesk(false) == TDeskOperations::TSendResult::Sent;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return sent ? seconds : -1;
}

void BM_Ratio(benchmark::State& state) {
    std::vector<double> ratios;
    std::vector<double> current;
    std::vector<double> stale;
    for (auto _ : state) {
        const double fresh = SendSeconds(false);
        const double merged = SendSeconds(true);
        if (fresh < 0 || merged < 0) {
            state.SkipWithError("a send did not reach the server");
            return;
        }
        ratios.push_back(merged / fresh);
        current.push_back(fresh * 1e3);
        stale.push_back(merged * 1e3);
    }
    state.counters["stale/current"] = Median(ratios);
    state.counters["current_ms"] = Median(current);
    state.counters["stale_ms"] = Median(stale);
}

BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("TAVERNICA_HOME", folder.path().toUtf8());
    qputenv("TAVERNICA_MACHINE_STORE", folder.filePath(QStringLiteral("machine.ini")).toUtf8());
    ServerProcess server({QStringLiteral(TAVERNICA_SERVER_PATH),
                          QString::fromLatin1(kServer),
                          3333,
                          folder.filePath(QStringLiteral("server.sqlite")),
                          QStringLiteral(TAVERNICA_DEMO_SEED),
                          folder.path(),
                          {}});
    try {
        server.start();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the server did not start: %s\n", error.what());
        return 1;
    }
    ClientAPI().SetServerIP(QString::fromLatin1(kServer));
    ClientAPI().SetPort(3333);
    GetApiAccess() = {QStringLiteral("demo"), QStringLiteral("demo-key")};
    if (!ClientAPI().RegisterDevice(false) ||
        !ClientAPI().LoginUser(2, QStringLiteral("2222"), false)) {
        std::fprintf(stderr, "no sign-in on the server\n");
        return 1;
    }
    InstallCatalogueFetchers();
    GetProductsCache().Download(true);

    TClientRequestDesks create;
    if (!create.ExecuteCreate(QStringLiteral("50"), GetUser().ID) || !create.Response.Desk) {
        std::fprintf(stderr, "no table on the server\n");
        return 1;
    }
    Till till;
    Till other;
    till.Desk.SetDesk(create.Response.Desk.get());
    other.Desk.SetDesk(create.Response.Desk.get());
    for (int line = 0; line < kLines; ++line)
        till.AddLine();
    if (till.Desk.CloseDesk(false) != TDeskOperations::TSendResult::Sent) {
        std::fprintf(stderr, "the table was not sent\n");
        return 1;
    }
    gTill = &till;
    gOther = &other;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
