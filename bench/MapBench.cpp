// The room map of a 4-room, 120-table restaurant with 40 open tables, built again because
// one table's sum changed (what a server notification leads to, without the table list's
// request), against making the same number of plain table buttons once. BM_Ratio gives the
// ratio and the repaint's time; a repaint should stay well under one frame (16 ms).
#include "RoundTiming.h"
#include "core/LocalSettings.h"
#include "records/DataRestaurant.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/map/FrameMap.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kRooms = 4;
constexpr int kTablesPerRoom = 30;
constexpr int kOpen = 40;
constexpr int kBatch = 5;

QString MapText() {
    QString rooms;
    for (int room = 0; room < kRooms; ++room) {
        QString desks;
        for (int i = 0; i < kTablesPerRoom; ++i)
            desks += QStringLiteral(R"(%1{"name":"T%2","top":%3,"left":%4,"width":14,"height":12})")
                         .arg(i ? u"," : u"")
                         .arg(room * kTablesPerRoom + i)
                         .arg(i / 6 * 18 + 2)
                         .arg(i % 6 * 16 + 2);
        rooms += QStringLiteral(R"(%1{"name":"Místnost %2","desks":[%3]})")
                     .arg(room ? u"," : u"")
                     .arg(room)
                     .arg(desks);
    }
    return u'[' + rooms + u']';
}

// 40 open tables spread over the rooms, and the first one's sum as given.
TOwningList<TDataDesk> OpenTables(int aFirstSum) {
    TOwningList<TDataDesk> desks;
    for (int i = 0; i < kOpen; ++i) {
        auto desk = std::make_unique<TDataDesk>();
        desk->Exists = true;
        desk->ID = i + 1;
        desk->Name = QStringLiteral("T%1").arg(i * 3);
        desk->_SumPrice = i == 0 ? aFirstSum : 100 + i;
        desks.push_back(std::move(desk));
    }
    return desks;
}

class Restaurant {
public:
    Restaurant() {
        fMap.resize(955, 700);
        fMap.show();
        fMap.RefreshOpenedDesks(OpenTables(0));
    }
    void Repaint() {
        fMap.RefreshOpenedDesks(OpenTables(++fSum));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void PlainButtons() {
        std::vector<std::unique_ptr<TRestFoodButton>> buttons;
        for (int i = 0; i < kRooms * kTablesPerRoom; ++i) {
            auto button = std::make_unique<TRestFoodButton>(&fPlain);
            button->setText(QStringLiteral("T%1").arg(i));
            button->setGeometry(i % 6 * 100, i / 6 % 5 * 80, 90, 70);
            buttons.push_back(std::move(button));
        }
    }
    bool Built() const { return fMap.RebuildCount() > 0; }

private:
    TFrameMap fMap;
    QWidget fPlain;
    int fSum = 0;
};

Restaurant* gRestaurant = nullptr;

template <class Run> double SecondsOf(Run&& aRun) {
    const double start = ThreadSeconds();
    for (int i = 0; i < kBatch; ++i)
        aRun();
    return (ThreadSeconds() - start) / kBatch;
}

void BM_Repaint(benchmark::State& state) {
    for (auto _ : state)
        gRestaurant->Repaint();
}

void BM_PlainButtons(benchmark::State& state) {
    for (auto _ : state)
        gRestaurant->PlainButtons();
}

// Taking turns, so that other work on the machine weighs on both alike.
void BM_Ratio(benchmark::State& state) {
    std::vector<double> ratios;
    std::vector<double> repaints;
    for (auto _ : state) {
        const double plain = SecondsOf([] { gRestaurant->PlainButtons(); });
        const double repaint = SecondsOf([] { gRestaurant->Repaint(); });
        ratios.push_back(repaint / plain);
        repaints.push_back(repaint * 1e6);
    }
    state.counters["repaint/plain"] = Median(ratios);
    state.counters["repaint_us"] = Median(repaints);
}

BENCHMARK(BM_Repaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainButtons)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TAVERNICA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    SetLocalSeting(QStringLiteral("EnableMap"), true);
    GetRestaurant().Map = MapText();
    Restaurant restaurant;
    if (!restaurant.Built()) {
        std::fprintf(stderr, "the map was not built\n");
        return 1;
    }
    gRestaurant = &restaurant;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
