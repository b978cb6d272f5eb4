/*
 * Looks up the minute limits for each station and parses them from a comma-separated option text.
 */
#include "display/AgeLimits.h"

#include "display/DisplayRoute.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

AgeLimits AgeLimitsOf(const QString& station, const QMap<QString, AgeLimits>& aSet) {
    if (aSet.contains(station))
        return aSet.value(station);
    return station == u"bar" ? AgeLimits{5, 8} : AgeLimits{};
}

std::optional<QMap<QString, AgeLimits>> ParseAgeLimits(const QString& text) {
    // Each comma-separated part, trimmed, must read name=warn/late with one to three digits per
    // number. "bar=5/8, kitchen=10/15" gives two entries, while "bar=8/5", "bar=0/5" or an empty
    // text give nothing. A station named twice keeps its last limits.
    static const QRegularExpression entry(u"^([a-z0-9-]+)=(\\d{1,3})/(\\d{1,3})$"_s);
    QMap<QString, AgeLimits> limits;
    for (const QString& part : text.split(u',')) {
        const QRegularExpressionMatch m = entry.match(part.trimmed());
        if (!m.hasMatch() || !IsStationName(m.captured(1)))
            return std::nullopt;
        const AgeLimits limit{m.captured(2).toInt(), m.captured(3).toInt()};
        if (limit.warnMinutes <= 0 || limit.lateMinutes <= limit.warnMinutes)
            return std::nullopt;
        limits.insert(m.captured(1), limit);
    }
    return limits;
}
