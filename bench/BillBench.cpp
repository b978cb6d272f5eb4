// A tap on a product of a bill that already holds 300 lines (merge lookup, refresh of the
// line's button, layout of the whole bill) against laying the same 300 buttons out once.

#include "core/Clock.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/order/FrameOrder.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

constexpr int Lines = 300;

void SaveProducts() {
    TOwningList<TDataProduct> products;
    for (int id = 1; id <= Lines; ++id) {
        auto product = std::make_unique<TDataProduct>();
        product->ID = id;
        product->Exists = true;
        product->Name = QStringLiteral("Produkt %1").arg(id);
        product->PriceNormal = 10 + id % 90;
        product->VatNormal = QStringLiteral("FULL");
        products.push_back(std::move(product));
    }
    GetProductsCache().Save(products);
}

// A shown bill of 300 lines, one per product.
struct FullBill {
    FullBill() {
        frame.resize(425, 529);
        frame.SetSelectOne(true);
        frame.show();
        for (int id = 1; id <= Lines; ++id)
            frame.Add(id, 1, 0, false, false);
    }
    TFrameOrder frame;
};

// Every iteration changes the width, so that every button is really resized.
void LayoutOnce(benchmark::State& aState) {
    FullBill bill;
    int width = 425;
    for (auto _ : aState) {
        width = width == 425 ? 424 : 425;
        bill.frame.resize(width, 529);
    }
}

void TapProduct(benchmark::State& aState) {
    FullBill bill;
    int id = 0;
    for (auto _ : aState) {
        id = id % Lines + 1;
        bill.frame.Add(id, 1, 0, false, false);
    }
    if (bill.frame.GetItems().Count() != Lines)
        aState.SkipWithError("a tap made a new line instead of merging");
}

BENCHMARK(LayoutOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(TapProduct)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& aRuns) override {
        ConsoleReporter::ReportRuns(aRuns);
        for (const Run& run : aRuns)
            microseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> microseconds;
};

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::SetFixed(46000);
    GetUser().ID = 1;
    SaveProducts();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double layout = reporter.microseconds["LayoutOnce"];
    const double tap = reporter.microseconds["TapProduct"];
    if (layout > 0 && tap > 0)
        std::printf("tap on a bill of %d lines: %.0f us = %.2f x one layout of its buttons "
                    "(%.0f us); one frame is 16000 us\n",
                    Lines, tap, tap / layout, layout);
    benchmark::Shutdown();
    return 0;
}
