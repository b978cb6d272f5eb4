#pragma once

#include <QColor>
#include <QString>

// A colour text of the catalogue ("RRGGBB", optionally with "#"); the fallback when it
// cannot be read.
QColor RGBTextColor(const QString& aText, const QColor& aFallback);
