// What closing a table costs the user-interface thread with printing on: CloseDesk sending a
// table with a kitchen and a bar line to a real server, its two tickets laid out and handed
// to the print queues of a receipt printer that accepts nothing (nothing listens at its
// address), against the same close with printing switched off. The two closes take turns on
// one table, so that the table's growth and other work on the machine weigh on both alike;
// BM_Ratio gives the median ratio and both closes' wall-clock times. The aim is at most 1.2.
#include "RoundTiming.h"
#include "ServerProcess.h"
#include "api/ApiAccess.h"
#include "api/CatalogueDownload.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDesks.h"
#include "api/bill/DeskOperations.h"
#include "core/LocalSettings.h"
#include "orders/bill/Bill.h"
#include "prints/queue/PrintQueues.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/order/FrameOrder.h"
#include "shell/MainTickets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The benchmarks' block of loopback addresses: the server, and a printer nobody answers for.
constexpr const char* kServer = "127.0.50.40";
constexpr const char* kDeadPrinter = "escpos:tcp://127.0.50.41:9100";
constexpr int kLager = 1;     // a bar product of the demo restaurant
constexpr int kHermelin = 38; // a kitchen product

TFrameOrder* gFrame = nullptr;
TDeskOperations* gDesk = nullptr;
TPrintQueues* gQueues = nullptr;

// One close of the table with a new kitchen and bar line; its wall-clock seconds, or a
// negative figure when the close did not send them.
double CloseSeconds(bool aPrinting) {
    SetLocalSeting(QStringLiteral("WindowMode"), !aPrinting); // no tickets in window mode
    if (!gFrame->Add(kLager, 1, false) || !gFrame->Add(kHermelin, 1, false))
        return -1;
    const auto start = std::chrono::steady_clock::now();
    gDesk->CloseDesk(false);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QCoreApplication::processEvents();
    return gDesk->Bill().Changed() ? -1 : seconds;
}

void BM_Ratio(benchmark::State& state) {
    std::vector<double> ratios;
    std::vector<double> off;
    std::vector<double> on;
    for (auto _ : state) {
        const double without = CloseSeconds(false);
        const int queued = gQueues->Waiting();
        const double with = CloseSeconds(true);
        if (without < 0 || with < 0 || gQueues->Waiting() != queued + 2) {
            state.SkipWithError("the close did not send the table or queue its two tickets");
            return;
        }
        ratios.push_back(with / without);
        off.push_back(without * 1e3);
        on.push_back(with * 1e3);
    }
    state.counters["queued/off"] = Median(ratios);
    state.counters["off_ms"] = Median(off);
    state.counters["queued_ms"] = Median(on);
}

BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("TAVERNICA_HOME", folder.path().toUtf8());
    qputenv("TAVERNICA_MACHINE_STORE", folder.filePath(QStringLiteral("machine.ini")).toUtf8());
    const QDir reports(QStringLiteral(TAVERNICA_REPORTS_DIR));
    for (const QString& name : reports.entryList({QStringLiteral("*.fr3")}, QDir::Files))
        QFile::copy(reports.filePath(name), folder.filePath(name));
    QDir::setCurrent(folder.path());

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
    SetLocalSeting(QStringLiteral("OtherProductsPrintBons"), true);
    SetLocalSeting(QStringLiteral("BonsPrinter"), QString::fromLatin1(kDeadPrinter));
    SetLocalSeting(QStringLiteral("BonsOtherProductsPrinter"), QString::fromLatin1(kDeadPrinter));

    TPrintQueueOptions options;
    options.Folder = folder.filePath(QStringLiteral("queue"));
    TPrintQueues queues(options);
    InstallPrintQueues(&queues);
    gQueues = &queues;

    TClientRequestDesks create;
    if (!create.ExecuteCreate(QStringLiteral("40"), GetUser().ID) || !create.Response.Desk) {
        std::fprintf(stderr, "no table on the server\n");
        return 1;
    }
    TBill bill;
    TFrameOrder frame;
    frame.SetBill(&bill);
    frame.resize(425, 529);
    frame.show();
    TDeskHooks hooks;
    hooks.TicketsAfterSend = PrintTicketsAfterSend;
    TDeskOperations desk(bill, std::move(hooks));
    desk.SetDesk(create.Response.Desk.get());
    gFrame = &frame;
    gDesk = &desk;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const int waiting = queues.Waiting();
    InstallPrintQueues(nullptr);
    std::fprintf(stderr, "tickets left waiting for the dead printer: %d\n", waiting);
    return waiting > 0 ? 0 : 1; // they must all still be queued, none lost
}
