// How much the records' own JSON model and reading cost over a bare parse of the same
// text. The baseline is RapidJSON's DOM parse (in situ, numbers kept as text) of a
// fresh copy of the UTF-16 text: it also builds a tree and copies the text first,
// as JsonValue::parse does. BM_Ratio gives the ratios as counters.
#include "RoundTiming.h"
#include "data/JsonValue.h"
#include "records/DataProduct.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <rapidjson/document.h>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kProducts = 5000;

// Half the elements in long keys, half in short keys, as servers of both kinds send.
QString ProductsJson() {
    static const QString names[] = {u"Plzeň 12° 0,5 l"_s, u"Svíčková na smetaně"_s,
                                    u"Espresso \"Doppio\""_s, u"Hranolky"_s,
                                    u"Řízek vepřový s bramborovým salátem"_s};
    QString text = u"["_s;
    for (int i = 1; i <= kProducts; ++i) {
        if (i > 1)
            text += u',';
        const QString id = QString::number(i);
        const QString category = QString::number(i % 40 + 1);
        QString name;
        AppendJsonString(name, QString(names[i % 5] + u' ' + id));
        const QString price = QString::number(20 + i % 300);
        if (i % 2 == 0) {
            text += uR"({"product_id":)"_s + id + uR"(,"category_id":")"_s + category +
                    uR"(","name":)"_s + name + uR"(,"position":)"_s + QString::number(i % 50) +
                    uR"(,"price_normal":")"_s + price + uR"(","price_reduced":")"_s + price +
                    uR"(","category_color":"FF8800","vat":{"normal":"FULL","takeaway":"REDUCED"},)"
                    uR"("ean":"859400)"_s +
                    id + uR"(","plu":")"_s + id +
                    uR"(","half":{"enabled":true,"price_normal":"25,5","price_reduced":"22"},)"
                    uR"("on_table_close":{"auto_print":true},"description":null})"_s;
        } else {
            text += uR"({"pi":)"_s + id + uR"(,"ci":)"_s + category + uR"(,"n":)"_s + name +
                    uR"(,"position":")"_s + QString::number(i % 50) + uR"(","pn":)"_s + price +
                    uR"(,"pd":")"_s + price +
                    uR"(","cc":"00AAFF","v":{"n":"REDUCED","t":"REDUCED"},"ean":"",)"
                    uR"("plu":")"_s +
                    id + uR"(","hpn":"12,5","hpd":"11","tc_ap":false})"_s;
        }
    }
    return text + u']';
}

const QString& Text() {
    static const QString text = ProductsJson();
    return text;
}

bool BareParse() {
    using Document = rapidjson::GenericDocument<rapidjson::UTF16<char16_t>>;
    const QString& text = Text();
    std::u16string buffer(reinterpret_cast<const char16_t*>(text.constData()),
                          static_cast<size_t>(text.size()));
    Document document;
    document.ParseInsitu<rapidjson::kParseNumbersAsStringsFlag>(buffer.data());
    return !document.HasParseError() && document.Size() == kProducts;
}

bool ModelParse() {
    const auto products = JsonValue::parse(Text());
    return products && products->elements().size() == kProducts;
}

bool ParseAndAssign() {
    const auto products = JsonValue::parse(Text());
    int read = 0;
    for (const JsonValue& element : products->elements()) {
        TDataProduct product;
        read += product.Assign(element) ? 1 : 0;
        benchmark::DoNotOptimize(product);
    }
    return read == kProducts;
}

template <bool (*Run)()> void BM_Run(benchmark::State& state) {
    for (auto _ : state)
        if (!Run())
            state.SkipWithError("the products were not read");
}

double SecondsOf(bool (*run)()) {
    const double start = ThreadSeconds();
    benchmark::DoNotOptimize(run());
    return ThreadSeconds() - start;
}

// The three runs take turns, so that other work on the machine weighs on each alike;
// the medians of the rounds' ratios are the figures.
void BM_Ratio(benchmark::State& state) {
    std::vector<double> parseRatios;
    std::vector<double> recordRatios;
    for (auto _ : state) {
        const double bare = SecondsOf(BareParse);
        parseRatios.push_back(SecondsOf(ModelParse) / bare);
        recordRatios.push_back(SecondsOf(ParseAndAssign) / bare);
    }
    state.counters["parse/bare"] = Median(parseRatios);
    state.counters["records/bare"] = Median(recordRatios);
}

BENCHMARK(BM_Run<BareParse>)->Name("BM_BareParse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run<ModelParse>)->Name("BM_Parse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run<ParseAndAssign>)->Name("BM_ParseAndAssign")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
