/*
 * Prints a prepared document either to a system printer through QPrinter and QPainter, or to a PDF
 * file when the printer name has the file prefix. The file goes into the folder after the prefix,
 * named after the job with a timestamp and a counter for uniqueness. Report geometry is 96-dpi
 * pixels and is scaled to the printer's resolution for each page.
 */
#include "prints/report/ReportPrinter.h"

#include "core/Clock.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace {

// Report units are pixels at this resolution; a 1200-dpi printer gives a painter scale of 12.5.
constexpr qreal kReportDpi = 96;

void PrintToSystemPrinter(const TPreparedDocument& document, const QString& printerName,
                          const QString& jobName) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    // A name the system does not know fails before any job is started.
    if (info.isNull())
        throw ReportError(QStringLiteral("Tiskárna \"%1\" v systému není").arg(printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    // Full page with zero margins makes painter coordinates start at the paper edge, because the
    // layout already includes the design's margins.
    printer.setFullPage(true);
    const auto pageSize = [](const TPreparedPage& page) {
        // The height is at least 1 mm so a zero-height page still gives a valid size; ExactMatch
        // keeps the custom size instead of snapping it to a standard one.
        return QPageSize(QSizeF(page.WidthMm, std::max<qreal>(page.HeightMm, 1)),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    // The first page size must be set before begin(); later pages set theirs just before
    // newPage().
    printer.setPageSize(pageSize(document.Pages.front()));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Tisk na tiskárnu \"%1\" nelze zahájit").arg(printerName));
    const qreal scale = printer.resolution() / kReportDpi;
    for (std::size_t i = 0; i < document.Pages.size(); ++i) {
        if (i > 0) {
            printer.setPageSize(pageSize(document.Pages[i]));
            printer.newPage();
        }
        // save/restore stops the scale from compounding from page to page.
        painter.save();
        painter.scale(scale, scale);
        PaintPreparedPage(painter, document.Pages[i]);
        painter.restore();
    }
    // end() returns false when the job fails after the pages were sent.
    if (!painter.end())
        throw ReportError(QStringLiteral("Tisk na tiskárnu \"%1\" selhal").arg(printerName));
}

} // namespace

bool IsFilePrinter(const QString& printerName) {
    // The prefix is matched case-insensitively.
    return printerName.startsWith(kFilePrinterPrefix, Qt::CaseInsensitive);
}

QString PrintFileName(const QString& folder, const QString& jobName) {
    // Path separators, characters Windows forbids in file names, and control characters each
    // become an underscore.
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\x00-\x1F])"));
    QString base = jobName;
    base.replace(unsafe, QStringLiteral("_"));
    // A blank name or one starting with a dot gets "tisk" prepended, so an empty job name gives
    // "tisk" followed by the timestamp and the file is never hidden.
    if (base.trimmed().isEmpty() || base.startsWith(u'.'))
        base.prepend(QStringLiteral("tisk"));
    base += u'_' + FromDateTime(Clock::Now()).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QDir dir(folder);
    QString name = dir.filePath(base + QStringLiteral(".pdf"));
    // When the timestamped name exists, suffixes -2, -3 and so on are tried until one is free.
    for (int i = 2; QFileInfo::exists(name); ++i)
        name = dir.filePath(base + QStringLiteral("-%1.pdf").arg(i));
    return name;
}

QString PrintPreparedDocument(const TPreparedDocument& document, const QString& printerName,
                              const QString& jobName) {
    // An empty document and an empty printer name are checked before either output path is taken.
    if (document.IsEmpty())
        throw ReportError(QStringLiteral("Sestava nemá žádnou stránku k tisku"));
    if (printerName.isEmpty())
        throw ReportError(QStringLiteral("Tiskárna není nastavena"));
    if (!IsFilePrinter(printerName)) {
        PrintToSystemPrinter(document, printerName, jobName);
        return QString();
    }
    const QString folder = printerName.mid(kFilePrinterPrefix.size());
    // mkpath creates missing parent folders and also succeeds when the folder already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw ReportError(QStringLiteral("Složku tiskárny \"%1\" nelze vytvořit").arg(folder));
    const QString fileName = PrintFileName(folder, jobName);
    WritePreparedPdf(document, fileName, jobName);
    return fileName;
}
