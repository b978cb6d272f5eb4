/*
 * Draws prepared report pages with QPainter in report units of 96 per inch and writes them either
 * as a PDF with one page per prepared page or as a single PNG with the pages stacked top to
 * bottom. PaintPreparedPage is the shared drawing step. The image and PDF paths only set the scale
 * from their own resolution to report units before calling it.
 */
#include "prints/report/ReportRenderer.h"

#include "prints/report/ReportError.h"
#include "prints/report/ReportFont.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace {

// With 96 units per inch, one millimetre is 96 / 25.4, about 3.78 units.
constexpr qreal kReportDpi = 96;
constexpr qreal kMmPerInch = 25.4;
// A PNG taller than this would take gigabytes; such a document is refused.
constexpr qreal kLargestImageSide = 30000;

QPageSize PageSizeOf(const TPreparedPage& page) {
    // Each side is at least 1 mm, so a zero or negative size still gives a valid QPageSize;
    // ExactMatch keeps the size instead of snapping it to a standard one.
    return QPageSize(QSizeF(std::max<qreal>(page.WidthMm, 1), std::max<qreal>(page.HeightMm, 1)),
                     QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

void PaintText(QPainter& painter, const TPreparedText& text) {
    const QFont font = ToQFont(text.Font);
    const qreal ascent = QFontMetricsF(font).ascent();
    painter.save();
    // The clip keeps overflowing text inside the memo rectangle; save and restore undo the clip,
    // font and pen afterwards.
    painter.setClipRect(text.Rect);
    painter.setFont(font);
    painter.setPen(text.Font.Color);
    // drawText takes a baseline point, so each line's origin, which is the top of that line, is
    // moved down by the font ascent.
    for (const TPreparedTextLine& line : text.Lines)
        painter.drawText(QPointF(line.Origin.x(), line.Origin.y() + ascent), line.Text);
    painter.restore();
}

} // namespace

void PaintPreparedPage(QPainter& painter, const TPreparedPage& page) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Items are drawn in list order, so a later fill covers anything drawn before it.
    for (const TPreparedItem& item : page.Items) {
        if (const auto* fill = std::get_if<TPreparedFill>(&item)) {
            painter.fillRect(fill->Rect, fill->Color);
        } else if (const auto* line = std::get_if<TPreparedLine>(&item)) {
            // A line with an invalid colour is not drawn at all.
            if (!line->Color.isValid())
                continue;
            painter.setPen(QPen(line->Color, line->Width));
            painter.drawLine(line->From, line->To);
        } else {
            PaintText(painter, std::get<TPreparedText>(item));
        }
    }
}

void PaintPreparedPages(QImage& image, const TPreparedDocument& document, qreal scale) {
    const qreal unitsPerMm = kReportDpi / kMmPerInch;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    for (const TPreparedPage& page : document.Pages) {
        PaintPreparedPage(painter, page);
        // The translation accumulates in report units under the scale, so each page starts where
        // the previous one ended; pages of different widths stay aligned on the left.
        painter.translate(0, page.HeightMm * unitsPerMm);
    }
}

QImage RenderPreparedDocument(const TPreparedDocument& document, int dotsPerInch) {
    // Example at 203 dpi: an 80 mm page is 80 × 3.78 × 2.11 ≈ 639.4 px wide, rounded up to 640.
    // The image is as wide as the widest page and as tall as all pages together, and at least 1 px
    // each way.
    const qreal scale = dotsPerInch / kReportDpi;
    const qreal unitsPerMm = kReportDpi / kMmPerInch;
    qreal width = 1;
    qreal height = 0;
    for (const TPreparedPage& page : document.Pages) {
        width = std::max(width, page.WidthMm * unitsPerMm * scale);
        height += page.HeightMm * unitsPerMm * scale;
    }
    // At 203 dpi, 30000 px is about 3.75 m of paper.
    if (width > kLargestImageSide || height > kLargestImageSide)
        throw ReportError(QStringLiteral("Sestava je na obrázek příliš velká"));
    QImage image(static_cast<int>(std::ceil(width)),
                 std::max(1, static_cast<int>(std::ceil(height))), QImage::Format_RGB32);
    // 203 dpi gives 203 / 25.4 × 1000 ≈ 7992 dots per metre, the physical resolution stored in the
    // image.
    const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / kMmPerInch * 1000));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    PaintPreparedPages(image, document, scale);
    return image;
}

void WritePreparedPdf(const TPreparedDocument& document, const QString& fileName,
                      const QString& title) {
    if (document.IsEmpty())
        throw ReportError(QStringLiteral("Sestava nemá žádnou stránku k tisku"));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(
            QStringLiteral("Soubor %1 nelze zapsat: %2").arg(fileName, file.errorString()));
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Tavernica Bar"));
    // The first page size is set before begin. Each later one is set before newPage, which opens
    // the next page at the size current at that moment.
    writer.setPageSize(PageSizeOf(document.Pages.front()));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Soubor %1 nelze zapsat").arg(fileName));
    // save and restore around each page keep the scale from compounding from one page to the next.
    const qreal scale = writer.resolution() / kReportDpi;
    for (std::size_t i = 0; i < document.Pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(PageSizeOf(document.Pages[i]));
            writer.newPage();
        }
        painter.save();
        painter.scale(scale, scale);
        PaintPreparedPage(painter, document.Pages[i]);
        painter.restore();
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("Soubor %1 nelze zapsat").arg(fileName));
}

void WritePreparedPng(const TPreparedDocument& document, const QString& fileName, int dotsPerInch) {
    if (document.IsEmpty())
        throw ReportError(QStringLiteral("Sestava nemá žádnou stránku k tisku"));
    // Any save failure is reported with only the file name.
    if (!RenderPreparedDocument(document, dotsPerInch).save(fileName, "PNG"))
        throw ReportError(QStringLiteral("Soubor %1 nelze zapsat").arg(fileName));
}
