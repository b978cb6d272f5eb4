/*
 * Converts between TDateTime day numbers and Qt dates and times. The whole part is the Julian day
 * less the epoch's, and the fraction is the time of day.
 */
#include "core/DateTime.h"

#include "core/Errors.h"

#include <cmath>

namespace {
constexpr qint64 kJulianDayOfEpoch = 2415019; // 1899-12-30
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    const QDate date(year, month, day);
    // QDate accepts years below 1, so these are rejected here.
    if (year < 1 || !date.isValid())
        return false;
    result = static_cast<double>(date.toJulianDay() - kJulianDayOfEpoch);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw ConvertError(QStringLiteral("Neplatné datum"));
    return result;
}

TDateTime EncodeTime(int hours, int minutes, int seconds, int msec) {
    // 12:00:00 gives 43200 / 86400 = 0.5.
    return (hours * 3600.0 + minutes * 60.0 + seconds + msec / 1000.0) / kSecondsPerDay;
}

QDate DatePart(TDateTime value) {
    // floor takes values before the epoch to the earlier day: -0.25 gives day -1.
    return QDate::fromJulianDay(kJulianDayOfEpoch + static_cast<qint64>(std::floor(value)));
}

QTime TimePart(TDateTime value) {
    const double fraction = value - std::floor(value);
    // Rounds to the nearest millisecond; the clamp keeps a fraction that rounds up to a full day
    // at 23:59:59.999 instead of midnight.
    const auto msec = static_cast<int>(std::llround(fraction * kSecondsPerDay * 1000.0));
    return QTime(0, 0).addMSecs(std::min(msec, 86399999));
}

TDateTime ToDateTime(const QDateTime& value) {
    const QTime t = value.time();
    return static_cast<double>(value.date().toJulianDay() - kJulianDayOfEpoch) +
           EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

QDateTime FromDateTime(TDateTime value) {
    return QDateTime(DatePart(value), TimePart(value));
}
