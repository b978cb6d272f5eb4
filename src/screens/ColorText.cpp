/*
 * Reads a catalogue colour text into a QColor, or returns the fallback when the conversion throws
 * ConvertError.
 */
#include "screens/ColorText.h"

#include "core/Errors.h"
#include "core/TextUtils.h"

QColor RGBTextColor(const QString& aText, const QColor& aFallback) {
    try {
        const int color = GetRGBStringAsColor(aText);
        // The low byte is red, the next is green, the third is blue.
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    } catch (const ConvertError&) {
        return aFallback;
    }
}
