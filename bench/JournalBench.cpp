// The journal's cost on a tap: a product tap merging into a bill of 300 lines with every
// change journaled (the whole bill written and synced to disk before the tap returns)
// against the same tap on a bill without a journal. BM_Ratio gives the ratio and both taps'
// wall-clock times as counters; the journaled tap should stay far below one frame (16 ms).
// The journal lies in a folder of the working directory: a disk, not a memory file system.
#include "NumberedProducts.h"
#include "RoundTiming.h"
#include "api/ClientAPI.h"
#include "api/bill/DeskOperations.h"
#include "core/Clock.h"
#include "orders/DataDesk.h"
#include "orders/journal/UnsentContent.h"
#include "orders/journal/UnsentJournal.h"
#include "records/DataUser.h"
#include "screens/order/FrameOrder.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 300;
constexpr int kBatch = 10; // taps per timed round

// A shown bill of 300 unsent lines on table 8, journaled or not.
class Bill {
public:
    explicit Bill(TUnsentJournal* aJournal) : fDesk(fBill, {}) {
        fFrame.SetBill(&fBill);
        fFrame.resize(425, 529);
        fFrame.SetSelectOne(true);
        fFrame.show();
        if (aJournal)
            fDesk.SetJournal(aJournal);
        TDataDesk desk;
        desk.ID = 8;
        desk.Name = QStringLiteral("8");
        desk.Exists = true;
        fDesk.SetDesk(&desk); // no server answers: the bill starts empty
        for (int id = 1; id <= kLines; ++id)
            fFrame.Add(id, 1, false);
    }

    const TBill& Items() const { return fBill; }

    // Every product has its line already: the tap merges.
    bool Tap() {
        fProduct = fProduct % kLines + 1;
        return fFrame.Add(fProduct, 1, false) && fBill.Lines().size() == kLines;
    }

private:
    TBill fBill;
    TFrameOrder fFrame;
    TDeskOperations fDesk;
    int fProduct = 0;
};

Bill* gPlain = nullptr; // made in main, under the application object
Bill* gJournaled = nullptr;
TUnsentJournal* gJournal = nullptr;

QString BillText() {
    return OperationsJson(gJournaled->Items().Operations());
}

// The tap's journal cost in its two parts: the bill as text, and its write with the sync.
void BM_BillText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(BillText());
}

void BM_Save(benchmark::State& state) {
    TUnsentEntry entry;
    entry.DeskID = 9;
    entry.DeskName = QStringLiteral("9");
    entry.UserName = QStringLiteral("Petr Svoboda");
    entry.ServerID = QStringLiteral("bench");
    entry.Operations = BillText();
    for (auto _ : state)
        if (!gJournal->Save(entry))
            state.SkipWithError("the journal did not write");
}

void BM_TapWithoutJournal(benchmark::State& state) {
    for (auto _ : state)
        if (!gPlain->Tap())
            state.SkipWithError("a tap did not merge into its line");
}

void BM_TapWithJournal(benchmark::State& state) {
    for (auto _ : state)
        if (!gJournaled->Tap())
            state.SkipWithError("a tap did not merge into its line");
}

double SecondsOf(Bill& aBill) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i)
        aBill.Tap();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kBatch;
}

// The two bills take turns, so that other work on the machine weighs on both alike; the
// medians of the rounds are the figures. Wall-clock time: the sync to disk is waiting, not
// computing.
void BM_Ratio(benchmark::State& state) {
    std::vector<double> ratios;
    std::vector<double> plain;
    std::vector<double> journaled;
    for (auto _ : state) {
        const double without = SecondsOf(*gPlain);
        const double with = SecondsOf(*gJournaled);
        ratios.push_back(with / without);
        plain.push_back(without * 1e6);
        journaled.push_back(with * 1e6);
    }
    state.counters["journal/plain"] = Median(ratios);
    state.counters["plain_us"] = Median(plain);
    state.counters["journaled_us"] = Median(journaled);
}

BENCHMARK(BM_TapWithoutJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapWithJournal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BillText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::SetFixed(46000);
    GetUser().ID = 1;
    GetUser().Name = QStringLiteral("Petr Svoboda");
    // Nothing listens there: the table's reload is refused at once.
    ClientAPI().SetServerIP(QStringLiteral("127.0.50.30"));
    ClientAPI().SetPort(3333);
    SaveNumberedProducts(kLines);
    QTemporaryDir folder(QDir::current().filePath(QStringLiteral("bench-journal-XXXXXX")));
    TUnsentJournal journal(folder.filePath(QStringLiteral("unsent.sqlite")));
    if (!journal.IsOpen())
        return 1;
    Bill plain(nullptr);
    Bill journaled(&journal);
    gPlain = &plain;
    gJournaled = &journaled;
    gJournal = &journal;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
