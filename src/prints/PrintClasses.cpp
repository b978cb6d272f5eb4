/*
 * Fits report designs drawn for 80 mm roll paper to the configured ticket width, margin and font
 * size. Each entry point builds TPrintSettings anew, so a settings change applies on the next
 * call. UpdateResponsivityPrint scales every line and memo by the ratio of printable widths.
 * UpdatePrintReportFromLocalSetting instead sets column widths by memo style on the page
 * "ReportPage". TextWidth wraps text by measured font width.
 */
#include "prints/PrintClasses.h"

#include "core/LocalSettings.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportFont.h"

#include <QFontMetricsF>

namespace {

// The three settings are read when the struct is constructed, once per layout call.
struct TPrintSettings {
    int Width = GetLocalSetingInt(QStringLiteral("PrintTicketWidth"));
    int Margin = GetLocalSetingInt(QStringLiteral("PrintTicketMargin"));
    int FontStep = PrintFontStep();
};

constexpr int kReferenceWidth = 80;

// Objects aligned to the full width are left unchanged. With aKeepLeft only the width scales, so
// the memo keeps its right-edge anchoring.
void ScaleHorizontally(TReportView& aView, qreal aFactor, bool aKeepLeft) {
    if (aView.Align == TReportAlign::Width)
        return;
    if (!aKeepLeft)
        aView.Left *= aFactor;
    aView.Width *= aFactor;
}

void StepFont(TReportMemo& aMemo, int aStep) {
    aMemo.Font.SetSize(aMemo.Font.Size() + aStep);
}

} // namespace

// A plain multiplication by 3.77953: 80 mm gives about 302.4 units.
Extended PX2MM(Extended aMillimetres) {
    return aMillimetres * 3.77953L;
}

// Half the setting, rounded to even: 3 gives 1.5, which becomes 2, and 5 gives 2.5, which also
// becomes 2.
int PrintFontStep() {
    return static_cast<int>(RoundToEven(GetLocalSetingInt(QStringLiteral("PrintFontSize")) * 0.5L));
}

// A width of 60 counts as small, and 61 does not.
bool IsSmallPrint() {
    return GetLocalSetingInt(QStringLiteral("PrintTicketWidth")) < 61;
}

void UpdateResponsivityPrint(TReportDesign& aDesign) {
    const TPrintSettings settings;
    // The margin is taken off both widths. For example, width 58 and margin 4 give (58 - 8) / (80
    // - 8) = 50 / 72, about 0.694.
    const qreal factor = static_cast<qreal>(settings.Width - 2 * settings.Margin) /
                         (kReferenceWidth - 2 * settings.Margin);
    const auto adapt = [&](TReportObject& aObject) {
        if (auto* line = std::get_if<TReportLine>(&aObject)) {
            ScaleHorizontally(*line, factor, false);
            return;
        }
        // Anything that is not a line is treated as a memo. std::get throws bad_variant_access for
        // any other kind of object.
        auto& memo = std::get<TReportMemo>(aObject);
        // The engine anchors a right-aligned memo to the right edge: only its width scales.
        ScaleHorizontally(memo, factor, memo.Align == TReportAlign::Right);
        if (settings.FontStep == 0)
            return;
        StepFont(memo, settings.FontStep);
        // A positive step also grows the height: step 2 on height 20 gives (20 + 2) * 1.2 = 26.4.
        // A negative step just subtracts, so step -1 gives 19.
        if (settings.FontStep > 0)
            memo.Height = (memo.Height + settings.FontStep) * 1.2;
        else
            memo.Height += settings.FontStep;
    };
    // Every page gets the configured margins and width, and then both its loose objects and its
    // band objects are adapted.
    for (TReportPage& page : aDesign.Pages) {
        page.LeftMargin = settings.Margin;
        page.RightMargin = settings.Margin;
        page.PaperWidth = settings.Width;
        for (TReportObject& object : page.Objects)
            adapt(object);
        for (TReportBand& band : page.Bands)
            for (TReportObject& object : band.Objects)
                adapt(object);
    }
}

void UpdatePrintReportFromLocalSetting(TReportDesign& aDesign) {
    const TPrintSettings settings;
    TReportPage* page = aDesign.FindPage(QStringLiteral("ReportPage"));
    if (!page)
        throw ReportError(
            QStringLiteral("Report Error: Report must be only one page with name \"ReportPage\", "
                           "because page is infinity.\r\n"
                           "Chyba: Vytvořený report musí nést název \"ReportPgae\", která je tzv. "
                           "nekonečná stránka."));
    page->PaperSize = 256;
    page->PaperWidth = settings.Width;
    page->EndlessHeight = true;
    page->LeftMargin = page->RightMargin = page->TopMargin = page->BottomMargin = settings.Margin;

    const qreal printable = settings.Width - 2 * settings.Margin;
    // Half of the printable width in report units: width 80 and margin 4 give PX2MM(36), about
    // 136.06.
    const qreal half = static_cast<qreal>(PX2MM(printable / 2));
    const auto adapt = [&](TReportMemo& aMemo) {
        // Styles are matched by exact name. Memos with other styles keep their geometry and only
        // get the font step.
        if (aMemo.Style == u"HalfWidthFrameColumn") {
            aMemo.Width = half;
        } else if (aMemo.Style == u"HalfWidthFrameColumnLeft") {
            aMemo.Left = 0;
            aMemo.Width = half;
        } else if (aMemo.Style == u"HalfWidthFrameColumnRight") {
            aMemo.Left = half;
            aMemo.Width = half;
        } else if (aMemo.Style == u"FullWidthFrameColumn") {
            aMemo.Width = static_cast<qreal>(PX2MM(printable));
        }
        if (settings.FontStep != 0)
            StepFont(aMemo, settings.FontStep);
    };
    for (TReportObject& object : page->Objects)
        if (auto* memo = std::get_if<TReportMemo>(&object))
            adapt(*memo);
    for (TReportBand& band : page->Bands)
        for (TReportObject& object : band.Objects)
            if (auto* memo = std::get_if<TReportMemo>(&object))
                adapt(*memo);
}

// The limit is 85% of the memo width minus the indent's measured width, rounded to even.
// Characters are added until the line is wider than the limit, and the line is then emitted
// together with the character that overflowed. Empty text yields just the indent. The '+' replaces
// index 3 of the whole result, which lies inside the first indent when the indent is longer than
// three characters.
QString TextWidth(const TReportMemo& aMemo, const QString& aText, const QString& aIndent) {
    const QFontMetricsF metrics(ToQFont(aMemo.Font));
    const qreal indentWidth = metrics.horizontalAdvance(aIndent);
    const qreal limit = static_cast<qreal>(RoundToEven(aMemo.Width * 0.85 - indentWidth));
    QString result;
    QString line;
    for (const QChar character : aText) {
        line += character;
        if (metrics.horizontalAdvance(line) > limit) {
            result += aIndent + line + QChar(13);
            line.clear();
        }
    }
    result += aIndent + line;
    if (result.size() >= 4)
        result[3] = u'+';
    return result;
}
