/*
 * Checks the output side of TReport. A printer name starting with file: writes one PDF per print
 * into a directory, and RenderPreparedDocument draws prepared pages to an image at a given
 * resolution. Unwritable targets throw ReportError, and printer status words are derived from CUPS
 * state, reasons and acceptance. kTicket is a header with an inverted number box and a footer with
 * a rule and framed text.
 */
#include "ReportTestSupport.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "prints/report/PrinterStatus.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportPrinter.h"
#include "prints/report/ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Font.Color 16777215 and Fill.BackColor 0 give white digits on black, as the reader's colour
// checks show.
const QString kTicket = uR"(
    <TfrxPageHeader Name="Head" Height="60">
      <TfrxMemoView Name="Number" Align="baWidth" Height="50" HAlign="haCenter" Font.Height="-40"
          Font.Color="16777215" Fill.BackColor="0" Text="042"/>
    </TfrxPageHeader>
    <TfrxPageFooter Name="Foot" Height="30">
      <TfrxLineView Name="Rule" Align="baWidth" Height="0"/>
      <TfrxMemoView Name="Text" Top="5" Width="250" Height="20" Frame.Typ="15" Text="Účtenka – děkujeme"/>
    </TfrxPageFooter>)"_s;

} // namespace

TEST(ReportOutput, FilePrinterWritesOnePdfPerJobNamedAfterJobAndTime) {
    ScopedWorkDir dir;
    // A fixed clock gives both prints the same time stamp, so the file names can be predicted.
    Clock::SetFixed(EncodeDate(2026, 3, 14) + EncodeTime(12, 30, 5));
    TReport report;
    report.LoadFromText(ReceiptPageDesign(kTicket));
    report.ReportName = u"Lístek"_s;
    report.PrinterName = u"file:tisk/bony"_s;
    ASSERT_TRUE(report.Print());
    // Printing twice within one millisecond stamp makes the second file take a -2 suffix instead
    // of overwriting the first.
    ASSERT_TRUE(report.Print());
    Clock::Reset();

    const QStringList files =
        QDir(dir.file(u"tisk/bony"_s)).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
    // Sorted by name, the -2 file comes first because '-' sorts before '.'.
    EXPECT_EQ(files, (QStringList{u"Lístek_20260314-123005-000-2.pdf"_s,
                                  u"Lístek_20260314-123005-000.pdf"_s}));
    // LastPrintFile is the second print, so this reads the suffixed file.
    const QString text = PdfText(report.LastPrintFile());
    EXPECT_TRUE(text.contains(u"042"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Účtenka – děkujeme"_s)) << text.toStdString();
}

TEST(ReportOutput, PngShowsThePaperAtPrinterResolution) {
    TReport report;
    report.LoadFromText(ReceiptPageDesign(kTicket));
    report.PrepareReport();
    const TPreparedPage& page = report.PreparedPages().Pages[0];
    const QImage image = RenderPreparedDocument(report.PreparedPages(), 203);
    // 80 mm at 203 dpi is 80 / 25.4 × 203 ≈ 639 pixels.
    EXPECT_NEAR(image.width(), 80 / 25.4 * 203, 1);
    EXPECT_NEAR(image.height(), page.HeightMm / 25.4 * 203, 1);
    // The inverted number box spans the paper; below the header the paper is white.
    const auto pixel = [&](qreal unitsFromMargin, qreal unitsDown) {
        const qreal mm = 25.4 / 203;
        return image.pixelColor(qRound((3 + unitsFromMargin / 3.77953) / mm),
                                qRound((3 + unitsDown / 3.77953) / mm));
    };
    EXPECT_EQ(pixel(10, 5), QColor(Qt::black));
    // 62.5 units lies just below the 60-unit header, between the footer rule at 60 and its text
    // from 65.
    EXPECT_EQ(pixel(10, 62.5), QColor(Qt::white));
    EXPECT_EQ(pixel(-5, 5), QColor(Qt::white)) << "the margin stays blank";
}

TEST(ReportOutput, UnwritableTargetsFailWithAReason) {
    ScopedWorkDir dir;
    // A plain file where a directory must go makes creating blocked/sub fail.
    QFile blocker(dir.file(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TReport report;
    report.LoadFromText(ReceiptPageDesign(kTicket));
    report.PrinterName = u"file:blocked/sub"_s;
    EXPECT_THROW(report.Print(), ReportError);
    // file: with no path after it is refused as well.
    report.PrinterName = u"file:"_s;
    EXPECT_THROW(report.Print(), ReportError);
    // An empty prepared document cannot be written as a PDF either.
    EXPECT_THROW(WritePreparedPdf(TPreparedDocument(), dir.file(u"x.pdf"_s), u"x"_s), ReportError);
}

TEST(PrinterStatus, CupsStateAndReasonsGiveTheStatusWord) {
    struct Case {
        int state;
        QStringList reasons;
        bool accepting;
        int expected;
    };
    // States 3, 4 and 5 are the IPP idle, processing and stopped values. In these cases,
    // media-empty adds psError only in its -error form, and media-jam, door-open and cover-open
    // count as errors. toner-low-report sets only psTonerLow, an unknown warning adds nothing, and
    // a queue that is not accepting jobs is not available.
    const Case cases[] = {
        {3, {u"none"_s}, true, 0},
        {4, {}, true, psPrinting},
        {5, {}, true, psPaused | psError},
        {3, {u"offline-report"_s}, true, psOffline | psError},
        {3, {u"paused"_s}, true, psPaused | psError},
        {3, {u"media-empty-error"_s}, true, psPaperOut | psError},
        {3, {u"media-empty-warning"_s}, true, psPaperOut},
        {3, {u"media-jam"_s, u"toner-low-report"_s}, true, psPaperJam | psTonerLow | psError},
        {3, {u"cover-open-error"_s}, true, psDoorOpen | psError},
        {3, {u"door-open"_s}, true, psDoorOpen | psError},
        {3, {u"cups-insecure-filter-warning"_s}, true, 0},
        {3, {}, false, psNotAvailable | psError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrinterStatusFromCups(c.state, c.reasons, c.accepting), c.expected)
            << c.state << " " << c.reasons.join(u',').toStdString();
}

TEST(PrinterStatus, FilePrinterIsReadyAndBadQueueNamesAreNotAvailable) {
    // A file: target has no queue to ask, so it reads as ready (0). An empty name, or one with a
    // slash, names no queue.
    EXPECT_EQ(ReadPrinterStatus(u"file:tisk"_s), 0);
    EXPECT_EQ(ReadPrinterStatus(u"a/b"_s), psNotAvailable | psError);
    EXPECT_EQ(ReadPrinterStatus(QString()), psNotAvailable | psError);
}
