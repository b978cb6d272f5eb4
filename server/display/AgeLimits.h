#pragma once

#include <QMap>
#include <QString>
#include <optional>

// Minutes after which a station's ticket shows as waiting long, then as late.
struct AgeLimits {
    int warnMinutes = 10;
    int lateMinutes = 15;
};

// The station's limits: those set for it, else the bar's 5/8 and everyone else's 10/15.
AgeLimits AgeLimitsOf(const QString& station, const QMap<QString, AgeLimits>& aSet);

// "bar=5/8,kitchen=10/15"; nothing when the text is not of that form.
std::optional<QMap<QString, AgeLimits>> ParseAgeLimits(const QString& text);
