// Start-up to the sign-in window, against a bare 200 ms single-shot timer measured in the
// same run (the start timer's own delay).
#include "records/DataUser.h"
#include "shell/FormMain.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

// Runs an event loop that only a 200 ms single-shot timer ends, so the elapsed time is that
// timer's delay plus the loop's own cost.
qint64 BaselineNs() {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    return clock.nsecsElapsed();
}

qint64 StartupToSignInNs() {
    QElapsedTimer clock;
    QEventLoop loop;
    TMainServices services;
    // The sign-in hook stands in for the real dialog. Being called means start-up reached sign-in,
    // so it ends the wait and answers Rejected without showing anything.
    services.SignIn = [&loop](QWidget*) {
        loop.quit();
        return int(QDialog::Rejected);
    };
    // The clock starts before the form is built, so construction, resize and show all count.
    clock.start();
    TFormMain form(std::move(services));
    form.resize(1280, 800);
    form.show();
    loop.exec();
    return clock.nsecsElapsed();
}

void BM_StartupToSignIn(benchmark::State& state) {
    double startup = 0;
    double baseline = 0;
    for (auto _ : state) {
        startup += double(StartupToSignInNs());
        baseline += double(BaselineNs());
    }
    // Both sums cover the same number of rounds, so their ratio equals the ratio of the mean
    // times; e.g. 5 000 ms against 2 000 ms gives 2.5.
    state.counters["ratio_to_200ms_timer"] = startup / baseline;
}
BENCHMARK(BM_StartupToSignIn)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // This is set before QApplication is constructed, because Qt chooses its platform plugin then.
    // The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Points the home at a fresh temporary folder, which is removed when main returns.
    qputenv("TAVERNICA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
