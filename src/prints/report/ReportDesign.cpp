/*
 * Helpers on the design structures: conversion between font points and pixel heights, printable
 * width in report units, applying a named style to a memo, and case-insensitive lookups of styles,
 * memos and pages.
 */
#include "prints/report/ReportDesign.h"

#include <cstdlib>

namespace {

// Integer a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The product is taken in 64 bits so that a * b cannot overflow before the division. Example:
    // a = -13, b = 72, c = 96 gives -936; (-936 - 48) / 96 truncates to -10.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

constexpr int kScreenDpi = 96;

} // namespace

// The default Height of -13 pixels gives -MulDiv(-13, 72, 96) = 10 points.
int TReportFont::Size() const {
    return -MulDiv(Height, 72, kScreenDpi);
}

void TReportFont::SetSize(int points) {
    // 10 points gives MulDiv(10, 96, 72) = (960 + 36) / 72 = 13, so Height is -13 and the pair
    // round-trips.
    Height = -MulDiv(points, kScreenDpi, 72);
}

qreal TReportPage::PrintableWidth() const {
    // Paper width and margins are in millimetres. A4 with 10 mm margins gives 190 × 3.77953 ≈
    // 718.1 report units.
    return (PaperWidth - LeftMargin - RightMargin) * kReportUnitsPerMm;
}

// Only the properties the style sets are overwritten; those left as nullopt keep the memo's own
// value.
void TReportStyle::ApplyTo(TReportMemo& memo) const {
    if (FontName)
        memo.Font.Name = *FontName;
    if (FontHeight)
        memo.Font.Height = *FontHeight;
    if (FontStyle)
        memo.Font.Style = *FontStyle;
    if (FontColor)
        memo.Font.Color = *FontColor;
    if (FrameTyp)
        memo.Frame.Typ = *FrameTyp;
    if (FrameColor)
        memo.Frame.Color = *FrameColor;
    if (FrameWidth)
        memo.Frame.Width = *FrameWidth;
    if (Fill)
        memo.Fill = *Fill;
}

const TReportStyle* TReportDesign::FindStyle(const QString& name) const {
    for (const TReportStyle& style : Styles)
        if (style.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &style;
    return nullptr;
}

// Objects placed on the page are visited before band objects, pages and bands in vector order;
// line objects are skipped.
void TReportDesign::ForEachMemo(const std::function<void(TReportMemo&)>& visit) {
    const auto visitObjects = [&](std::vector<TReportObject>& objects) {
        for (TReportObject& object : objects)
            if (auto* memo = std::get_if<TReportMemo>(&object))
                visit(*memo);
    };
    for (TReportPage& page : Pages) {
        visitObjects(page.Objects);
        for (TReportBand& band : page.Bands)
            visitObjects(band.Objects);
    }
}

TReportMemo* TReportDesign::FindMemo(const QString& name) {
    TReportMemo* found = nullptr;
    // ForEachMemo has no early exit, so the !found check keeps the first match in visiting order.
    ForEachMemo([&](TReportMemo& memo) {
        if (!found && memo.Name.compare(name, Qt::CaseInsensitive) == 0)
            found = &memo;
    });
    return found;
}

const TReportMemo* TReportDesign::FindMemo(const QString& name) const {
    // Reuses the non-const search, which only reads the design.
    return const_cast<TReportDesign*>(this)->FindMemo(name);
}

TReportPage* TReportDesign::FindPage(const QString& name) {
    for (TReportPage& page : Pages)
        if (page.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &page;
    return nullptr;
}
