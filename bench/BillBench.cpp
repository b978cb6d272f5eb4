// A product tap on a bill that already holds 300 lines (merge lookup, refresh of the
// line's button, layout of the whole bill) against laying the same 300 buttons out once
// with a changed width, so that every button really moves. BM_Ratio gives the ratio and
// the tap's time as counters; a tap should stay far below one frame (16 ms).
#include "NumberedProducts.h"
#include "RoundTiming.h"
#include "core/Clock.h"
#include "orders/bill/Bill.h"
#include "records/DataUser.h"
#include "screens/order/FrameOrder.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

namespace {

constexpr int kLines = 300;
constexpr int kBatch = 20; // calls per timed round, to rise above the clock's resolution

// A shown bill of 300 lines, one per product.
class FullBill {
public:
    FullBill() {
        TDataDesk desk;
        desk.ID = 8;
        desk.Exists = true;
        fBill.SetDesk(&desk);
        fFrame.SetBill(&fBill);
        fFrame.resize(425, 529);
        fFrame.SetSelectOne(true);
        fFrame.show();
        for (int id = 1; id <= kLines; ++id)
            fFrame.Add(id, 1, false);
    }

    void Layout() {
        fWidth = fWidth == 425 ? 424 : 425;
        fFrame.resize(fWidth, 529);
    }
    // Every product has its line already: the tap merges.
    bool Tap() {
        fProduct = fProduct % kLines + 1;
        return fFrame.Add(fProduct, 1, false) && fBill.Lines().size() == kLines;
    }

private:
    TBill fBill;
    TFrameOrder fFrame;
    int fWidth = 425;
    int fProduct = 0;
};

FullBill* gBill = nullptr; // made in main, under the application object

FullBill& Bill() {
    return *gBill;
}

void BM_Layout(benchmark::State& state) {
    for (auto _ : state)
        Bill().Layout();
}

void BM_Tap(benchmark::State& state) {
    for (auto _ : state)
        if (!Bill().Tap())
            state.SkipWithError("a tap did not merge into its line");
}

template <class Run> double SecondsOf(Run&& aRun) {
    const double start = ThreadSeconds();
    for (int i = 0; i < kBatch; ++i)
        aRun();
    return (ThreadSeconds() - start) / kBatch;
}

// Layouts and taps take turns, so that other work on the machine weighs on both alike;
// the medians of the rounds are the figures.
void BM_Ratio(benchmark::State& state) {
    std::vector<double> ratios;
    std::vector<double> taps;
    for (auto _ : state) {
        const double layout = SecondsOf([] { Bill().Layout(); });
        const double tap = SecondsOf([] { Bill().Tap(); });
        ratios.push_back(tap / layout);
        taps.push_back(tap * 1e6);
    }
    state.counters["tap/layout"] = Median(ratios);
    state.counters["tap_us"] = Median(taps);
}

BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::SetFixed(46000);
    GetUser().ID = 1;
    SaveNumberedProducts(kLines);
    FullBill bill;
    gBill = &bill;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
