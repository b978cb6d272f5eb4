#include "prints/report/ReportFont.h"

#include <algorithm>
#include <cstdlib>

QFont ToQFont(const TReportFont& font) {
    QFont result(font.Name);
    // Delphi heights are negative character heights; a positive one is the
    // cell height, close enough to treat alike. Zero means the default.
    const int pixels = font.Height == 0 ? 13 : std::clamp(std::abs(font.Height), 1, 2000);
    result.setPixelSize(pixels);
    result.setBold(font.Style & fsBold);
    result.setItalic(font.Style & fsItalic);
    result.setUnderline(font.Style & fsUnderline);
    result.setStrikeOut(font.Style & fsStrikeOut);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    return result;
}
