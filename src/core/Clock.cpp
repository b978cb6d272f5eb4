#include "core/Clock.h"

#include <QDateTime>
#include <atomic>
#include <limits>

namespace Clock {
namespace {
std::atomic<bool> gFixed{false};
std::atomic<double> gMoment{0};
constexpr qint64 kMsPerSecond = 1000;
constexpr double kMsPerDay = 86400000.0;

// The local time of day needs the time-zone rules, which are slow to consult and cannot
// change within a second: they are consulted once a second and the milliseconds added.
TDateTime LocalNow() {
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local TDateTime secondStart = 0;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 thisSecond = ms >= 0 ? ms / kMsPerSecond : (ms + 1) / kMsPerSecond - 1;
    if (thisSecond != second) {
        secondStart = ToDateTime(QDateTime::fromMSecsSinceEpoch(thisSecond * kMsPerSecond));
        second = thisSecond;
    }
    return secondStart + static_cast<double>(ms - thisSecond * kMsPerSecond) / kMsPerDay;
}

} // namespace

TDateTime Now() {
    return gFixed ? gMoment.load() : LocalNow();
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
