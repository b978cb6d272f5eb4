// How much the records' own JSON model and reading cost over a bare parse of the same
// text. The baseline is RapidJSON's DOM parse (in situ, numbers kept as text) of a
// fresh copy of the UTF-16 text: it also builds a tree and copies the text first,
// as JsonValue::parse does.
#include "data/JsonValue.h"
#include "records/DataProduct.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <rapidjson/document.h>
#include <string>

namespace {

constexpr int kProducts = 5000;

// Half the elements in long keys, half in short keys, as servers of both kinds send.
QString ProductsJson() {
    static const QString names[] = {u"Plzeň 12° 0,5 l"_qs, u"Svíčková na smetaně"_qs,
                                    u"Espresso \"Doppio\""_qs, u"Hranolky"_qs,
                                    u"Řízek vepřový s bramborovým salátem"_qs};
    QString text = u"["_qs;
    for (int i = 1; i <= kProducts; ++i) {
        if (i > 1)
            text += u',';
        const QString id = QString::number(i);
        const QString category = QString::number(i % 40 + 1);
        QString name;
        AppendJsonString(name, QString(names[i % 5] + u' ' + id));
        const QString price = QString::number(20 + i % 300);
        if (i % 2 == 0) {
            text += uR"({"product_id":)"_qs + id + uR"(,"category_id":")"_qs + category +
                    uR"(","name":)"_qs + name + uR"(,"position":)"_qs + QString::number(i % 50) +
                    uR"(,"price_normal":")"_qs + price + uR"(","price_reduced":")"_qs + price +
                    uR"(","category_color":"FF8800","vat":{"normal":"FULL","takeaway":"REDUCED"},)"
                    uR"("ean":"859400)"_qs +
                    id + uR"(","plu":")"_qs + id +
                    uR"(","half":{"enabled":true,"price_normal":"25,5","price_reduced":"22"},)"
                    uR"("on_table_close":{"auto_print":true},"description":null})"_qs;
        } else {
            text += uR"({"pi":)"_qs + id + uR"(,"ci":)"_qs + category + uR"(,"n":)"_qs + name +
                    uR"(,"position":")"_qs + QString::number(i % 50) + uR"(","pn":)"_qs + price +
                    uR"(,"pd":")"_qs + price +
                    uR"(","cc":"00AAFF","v":{"n":"REDUCED","t":"REDUCED"},"ean":"",)"
                    uR"("plu":")"_qs +
                    id + uR"(","hpn":"12,5","hpd":"11","tc_ap":false})"_qs;
        }
    }
    return text + u']';
}

const QString& Text() {
    static const QString text = ProductsJson();
    return text;
}

void BM_BareParse(benchmark::State& state) {
    using Document = rapidjson::GenericDocument<rapidjson::UTF16<char16_t>>;
    const QString& text = Text();
    for (auto _ : state) {
        std::u16string buffer(reinterpret_cast<const char16_t*>(text.constData()),
                              static_cast<size_t>(text.size()));
        Document document;
        document.ParseInsitu<rapidjson::kParseNumbersAsStringsFlag>(buffer.data());
        if (document.HasParseError() || document.Size() != kProducts)
            state.SkipWithError("baseline parse failed");
        benchmark::DoNotOptimize(document);
    }
}

// The model alone, to show where the time of the full read goes.
void BM_Parse(benchmark::State& state) {
    const QString& text = Text();
    for (auto _ : state) {
        const auto products = JsonValue::parse(text);
        if (!products || products->elements().size() != kProducts)
            state.SkipWithError("model parse failed");
        benchmark::DoNotOptimize(products);
    }
}

void BM_ParseAndAssign(benchmark::State& state) {
    const QString& text = Text();
    for (auto _ : state) {
        const auto products = JsonValue::parse(text);
        int read = 0;
        for (const JsonValue& element : products->elements()) {
            TDataProduct product;
            read += product.Assign(element) ? 1 : 0;
            benchmark::DoNotOptimize(product);
        }
        if (read != kProducts)
            state.SkipWithError("not every product was read");
    }
}

// Repetitions: the ratio takes each one's fastest run, the least disturbed by other work
// on the machine.
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ParseAndAssign)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Keeps each benchmark's fastest processor time per iteration for the closing ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            const auto [known, added] =
                times.emplace(run.run_name.function_name, run.GetAdjustedCPUTime());
            if (!added)
                known->second = std::min(known->second, run.GetAdjustedCPUTime());
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto bare = reporter.times.find("BM_BareParse");
    const auto records = reporter.times.find("BM_ParseAndAssign");
    const auto model = reporter.times.find("BM_Parse");
    if (bare != reporter.times.end() && records != reporter.times.end() &&
        model != reporter.times.end() && bare->second > 0) {
        std::printf("products: JsonValue::parse / bare parse = %.2f\n",
                    model->second / bare->second);
        std::printf("products: parse + Assign / bare parse = %.2f\n",
                    records->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
