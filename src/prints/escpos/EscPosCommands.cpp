/*
 * Builds the byte sequences for a receipt printer and turns a prepared document into a one-bit
 * raster for them. RenderForDots paints all the pages stacked into one image as wide as the
 * printer, and Raster packs that image into bands of rows. ParseStatus and TStatus::Text turn the
 * three status answers into a ready flag and a reason in words.
 */
#include "prints/escpos/EscPosCommands.h"

#include "prints/report/ReportError.h"
#include "prints/report/ReportRenderer.h"

#include <cmath>

namespace EscPos {

namespace {

// Report coordinates are taken at 96 units per inch, so a page size in mm times 96/25.4 gives
// report units.
constexpr qreal kReportDpi = 96;
constexpr qreal kMmPerInch = 25.4;
// Rows per GS v 0 command: small enough for the input buffer of any printer.
constexpr int kBandRows = 128;
// A receipt longer than this (about 4 m at 203 dpi) is refused rather than sent.
constexpr int kMostRows = 32000;

} // namespace

QByteArray Initialize() {
    return QByteArray("\x1b\x40", 2);
}

QByteArray Cut() {
    return QByteArray("\x1d\x56\x41\x00", 4);
}

QByteArray OpenDrawer() {
    // Pin 2, pulse on 50 ms, off 500 ms (the units are 2 ms).
    return QByteArray("\x1b\x70\x00\x19\xfa", 5);
}

QByteArray StatusQuery(int aKind) {
    QByteArray query("\x10\x04", 2);
    query.append(static_cast<char>(aKind));
    return query;
}

QByteArray Raster(const QImage& aImage) {
    const QImage gray = aImage.convertToFormat(QImage::Format_Grayscale8);
    // Rows are padded to whole bytes: 576 dots give 72 bytes, and 570 dots also give 72, with six
    // unused bits at the end.
    const int bytesPerRow = (gray.width() + 7) / 8;
    QByteArray out;
    // Reserves room for the pixel bytes plus the eight header bytes of each band.
    out.reserve(gray.height() * bytesPerRow + (gray.height() / kBandRows + 1) * 8);
    for (int top = 0; top < gray.height(); top += kBandRows) {
        // The last band holds whatever rows remain, so 300 rows give bands of 128, 128 and 44.
        const int rows = std::min(kBandRows, gray.height() - top);
        out.append("\x1d\x76\x30\x00", 4);
        // The width in bytes and the row count are each sent low byte first, then high byte.
        out.append(static_cast<char>(bytesPerRow & 0xff));
        out.append(static_cast<char>(bytesPerRow >> 8));
        out.append(static_cast<char>(rows & 0xff));
        out.append(static_cast<char>(rows >> 8));
        for (int y = top; y < top + rows; ++y) {
            const uchar* line = gray.constScanLine(y);
            for (int byte = 0; byte < bytesPerRow; ++byte) {
                uchar bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = byte * 8 + bit;
                    // A pixel darker than 128 becomes a set bit, with the leftmost pixel in the
                    // highest bit; padding bits past the width stay 0.
                    if (x < gray.width() && line[x] < 128)
                        bits |= static_cast<uchar>(0x80 >> bit);
                }
                out.append(static_cast<char>(bits));
            }
        }
    }
    return out;
}

QImage RenderForDots(const TPreparedDocument& aDocument, int aDots) {
    const qreal unitsPerMm = kReportDpi / kMmPerInch;
    qreal widthUnits = 0;
    qreal heightUnits = 0;
    // Pages are stacked: the image is as wide as the widest page and as tall as all the pages
    // together.
    for (const TPreparedPage& page : aDocument.Pages) {
        widthUnits = std::max(widthUnits, page.WidthMm * unitsPerMm);
        heightUnits += page.HeightMm * unitsPerMm;
    }
    if (widthUnits <= 0 || aDots <= 0)
        throw ReportError(QStringLiteral("Sestava nemá žádnou stránku k tisku"));
    // The scale maps report units to dots. An 80 mm page is about 302.4 units, so 576 dots give a
    // scale of about 1.905.
    const qreal scale = aDots / widthUnits;
    // The row count is rounded up so that a final partial row is still painted.
    const int rows = static_cast<int>(std::ceil(heightUnits * scale));
    if (rows > kMostRows)
        throw ReportError(QStringLiteral("Sestava je pro pokladní tiskárnu příliš dlouhá"));
    // At least one row is used, so pages of zero height still yield a valid image.
    QImage image(aDots, std::max(1, rows), QImage::Format_RGB32);
    PaintPreparedPages(image, aDocument, scale);
    return image;
}

TStatus ParseStatus(quint8 aPrinter, quint8 aOffline, quint8 aPaper) {
    TStatus status;
    // Each flag is one bit of one answer. Paper end shows either in the offline answer or when
    // both bits of 0x60 are set in the paper answer.
    status.Offline = aPrinter & 0x08;
    status.CoverOpen = aOffline & 0x04;
    status.PaperEnd = (aOffline & 0x20) || (aPaper & 0x60) == 0x60;
    status.Error = aOffline & 0x40;
    return status;
}

QString TStatus::Text() const {
    QStringList reasons;
    if (CoverOpen)
        reasons << QStringLiteral("otevřený kryt");
    if (PaperEnd)
        reasons << QStringLiteral("došel papír");
    if (Error)
        reasons << QStringLiteral("chyba tiskárny");
    // Offline is named only when no other reason is listed.
    if (Offline && reasons.isEmpty())
        reasons << QStringLiteral("tiskárna je offline");
    return reasons.join(QStringLiteral(", "));
}

} // namespace EscPos
