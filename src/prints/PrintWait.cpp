/*
 * WaitResponsive forwards to the handler set through SetWaitResponsiveHandler when one is set.
 * Otherwise it runs a local event loop that quits once more whole seconds have passed than were
 * asked for.
 */
#include "prints/PrintWait.h"

#include "core/Clock.h"

#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace {

std::function<void(int)>& Handler() {
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

void WaitResponsive(int aWholeSeconds) {
    if (Handler()) {
        Handler()(aWholeSeconds);
        return;
    }
    const TDateTime start = Clock::Now();
    const auto passed = [start] {
        // The 1e-6 keeps a time just under a whole second from rounding down because of
        // floating-point error.
        return static_cast<int>(std::floor((Clock::Now() - start) * kSecondsPerDay + 1e-6));
    };
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (passed() > aWholeSeconds)
            loop.quit();
    });
    timer.start();
    loop.exec();
}

void SetWaitResponsiveHandler(std::function<void(int)> aHandler) {
    Handler() = std::move(aHandler);
}
