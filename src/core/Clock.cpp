#include "core/Clock.h"

#include <atomic>

namespace Clock {
namespace {
std::atomic<bool> gFixed{false};
std::atomic<double> gMoment{0};
} // namespace

TDateTime Now() {
    return gFixed ? gMoment.load() : ToDateTime(QDateTime::currentDateTime());
}

void SetFixed(TDateTime moment) {
    gMoment = moment;
    gFixed = true;
}

void Advance(double seconds) {
    if (!gFixed)
        SetFixed(Now());
    gMoment = gMoment + seconds / kSecondsPerDay;
}

void Reset() {
    gFixed = false;
}

} // namespace Clock
