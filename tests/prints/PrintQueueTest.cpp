/*
 * Tests the print queues and the ESC/POS path: address and status parsing, the job file format,
 * and TPrintQueues sending documents laid out by the bill and ticket modules to fake network
 * printers, pseudo-terminal devices and "file:" printers. Each queue test builds its documents
 * with Receipt or BarTicket, hands them over with Add, then turns the event loop with Turn until
 * the fake printer or the queue reaches the expected state. Problems reach the test through a
 * problem observer whose list is guarded by a mutex. TearDown uninstalls any globally installed
 * queues before the base fixture's teardown.
 */
#include "FakeEscPosPrinter.h"
#include "PrintModuleTestSupport.h"
#include "PseudoDevice.h"
#include "orders/DataOrder.h"
#include "prints/BonTicket.h"
#include "prints/OrderTicket.h"
#include "prints/escpos/CashDrawer.h"
#include "prints/escpos/EscPosAddress.h"
#include "prints/escpos/EscPosCommands.h"
#include "prints/escpos/EscPosPrinter.h"
#include "prints/queue/PrintQueues.h"
#include "prints/report/ReportError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <mutex>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text passed as a job's not-ready text; the problem reports checked below must start with it.
const QString kOffline =
    u"Tiskárna bonů pravděpodobně není připavena (je offline), zkuste ji restartovat.\r"
    "!! Tento bon se nevytiskl !!"_s;

class PrintQueueTest : public PrintModuleTest {
protected:
    // Runs after the test body, so a TPrintQueues on the test's stack is already gone; clearing
    // the installed pointer keeps later tests from reaching it.
    void TearDown() override {
        InstallPrintQueues(nullptr);
        PrintModuleTest::TearDown();
    }

    // A receipt and a bar ticket laid out by the print modules, as the queues get them.
    TPreparedDocument Receipt() {
        // Product 2 twice at 45 and product 1 once at 72. Print lays the ticket out and also
        // writes it to the fixture's "file:" printer, which is where a later test finds its PDF.
        // Clearing fItems lets the next Bill() start empty.
        AddItem(2, 2, 45);
        AddItem(1, 1, 72);
        TDataOrder order;
        order.Exists = true;
        order.Number = 42;
        order.PaymentMethod = u"CASH"_s;
        TDataModuleOrderTicket ticket;
        ticket.SetOrder(order);
        ticket.SetOrderItems(Bill());
        EXPECT_TRUE(ticket.Print());
        fItems.clear();
        return ticket.PreparedPages();
    }
    // Goes through the "other" items path, the one used for bar products such as product 3.
    TPreparedDocument BarTicket() {
        AddItem(3, 2, 45);
        TDataModuleBonTicket bon;
        EXPECT_TRUE(bon.SetOrderItemsOther(Bill()));
        EXPECT_TRUE(bon.PrintOther());
        fItems.clear();
        return bon.PreparedPages();
    }

    // Retries from 50 ms to 200 ms and a 1500 ms timeout keep retries and a status timeout inside
    // one Turn; the hang test's 1.5 s figures come from TimeoutMs.
    TPrintQueueOptions Fast(const QString& aFolder = QString()) {
        TPrintQueueOptions options;
        options.Folder = aFolder;
        options.FirstRetryMs = 50;
        options.LastRetryMs = 200;
        options.TimeoutMs = 1500;
        return options;
    }

    // Turns the event loop until the condition holds; the longest gap between turns of a
    // 5 ms timer is kept in fLongestGap.
    bool Turn(const std::function<bool()>& aDone, int aTimeoutMs = 10000) {
        // The clock both bounds the wait and times the ticks below.
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            // Each tick stores the time since the previous one; if the loop is blocked, say 1500
            // ms by a wait on a hanging printer, the gap reads about 1500 instead of about 5.
            fLongestGap = std::max(fLongestGap, clock.elapsed() - last);
            last = clock.elapsed();
        });
        ticks.start(5);
        // Each processEvents call gets at most 5 ms, so the condition is checked often and the
        // tick timer can fire between calls.
        while (!aDone() && clock.elapsed() < aTimeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Checked once more, so a condition met just at the deadline still counts as success.
        return aDone();
    }

    // Turn only raises this value, never resets it; a test sets it to 0 before the span it wants
    // measured.
    qint64 fLongestGap = 0;
};

// The PDF of the document rendered by poppler at the given width, in grey.
QImage PdfImage(const QString& aPdf, int aWidth) {
    // pdftoppm renders in grey, one page, aWidth pixels wide with the height kept in proportion
    // (-1). With -singlefile the output has no page number in its name, so the .pgm path below is
    // known in advance.
    QProcess process;
    process.start(u"pdftoppm"_s,
                  {u"-gray"_s, u"-singlefile"_s, u"-scale-to-x"_s, QString::number(aWidth),
                   u"-scale-to-y"_s, u"-1"_s, aPdf, aPdf + u"-page"_s});
    // If the tool is missing or fails, no .pgm is written and the returned image is null, which
    // the caller asserts against.
    process.waitForFinished(30000);
    return QImage(aPdf + u"-page.pgm"_s).convertToFormat(QImage::Format_Grayscale8);
}

// How far apart two images of one width are: the mean grey difference per pixel of both
// scaled down to a quarter, over the rows they share (0 same, 255 opposite).
double Difference(const QImage& aOne, const QImage& aOther) {
    // Both images are scaled to a quarter of aOne's width, which smooths away small anti-aliasing
    // and placement differences; 576 pixels become 144.
    const QImage one = aOne.scaledToWidth(aOne.width() / 4, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_Grayscale8);
    const QImage other = aOther.scaledToWidth(aOne.width() / 4, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_Grayscale8);
    // Only the rows both images share are compared, so a few rows of height difference add nothing
    // to the sum.
    const int rows = std::min(one.height(), other.height());
    double sum = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < one.width(); ++x)
            sum += std::abs(int(one.constScanLine(y)[x]) - int(other.constScanLine(y)[x]));
    return sum / (double(rows) * one.width());
}

// Counts the rows holding at least one pixel darker than mid-grey (lightness below 128); the break
// counts each row once.
int InkRows(const QImage& aImage) {
    int rows = 0;
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x)
            if (aImage.pixelColor(x, y).lightness() < 128) {
                ++rows;
                break;
            }
    return rows;
}

} // namespace

// A case with a null reason must give an empty error. Any other case's error must contain the
// given Czech text. The second case shows that spaces around entries and a trailing ";" are
// accepted.
TEST(EscPosAddress, ATypedSettingIsStoredOnlyWhenEveryPrinterIsUsable) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"", nullptr},
        {u"escpos:tcp://127.0.40.1:9101=384; escpos:/dev/usb/lp0 ;", nullptr},
        {u"escpos:tcp://127.0.40.1:0", u"port musí být 1 až 65535"},
        {u"escpos:/dev/usb/lp0; zebra", u"není to tiskárna ESC/POS"},
        {u"escpos:/dev/usb/lp0=58mm", u"musí být počet bodů 8 až 4096"},
        {u"escpos:/dev/usb/lp0=9000", u"musí být počet bodů 8 až 4096"},
    };
    for (const auto& [setting, reason] : cases) {
        const QString error = EscPosPrintersError(QString::fromUtf16(setting));
        if (!reason)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.contains(QString::fromUtf16(reason))) << error.toStdString();
    }
}

// A null host marks a name that ParseEscPosAddress must refuse with ReportError. Accepted names
// check host, port (9100 when none is given) and device. The prefix matches in upper case, and an
// IPv6 host loses its brackets.
TEST(EscPosAddress, NamesAndTheirWidthsFromTheSetting) {
    const struct {
        const char16_t* name;
        const char16_t* host; // nullptr: refused
        int port;
        const char16_t* device;
    } cases[] = {
        {u"escpos:tcp://127.0.40.1:9101", u"127.0.40.1", 9101, u""},
        {u"escpos:tcp://127.0.40.1", u"127.0.40.1", 9100, u""},
        {u"ESCPOS:tcp://[::1]:9100", u"::1", 9100, u""},
        {u"escpos:/dev/usb/lp0", u"", 9100, u"/dev/usb/lp0"},
        {u"escpos:tcp://127.0.40.1:0", nullptr, 0, nullptr},
        {u"escpos:tcp://127.0.40.1:70000", nullptr, 0, nullptr},
        {u"escpos:tcp://user@127.0.40.1", nullptr, 0, nullptr},
        {u"escpos:tcp://127.0.40.1/path", nullptr, 0, nullptr},
        {u"escpos:tcp://", nullptr, 0, nullptr},
        {u"escpos:dev/usb/lp0", nullptr, 0, nullptr},
        {u"escpos:/dev/../etc/passwd", nullptr, 0, nullptr},
        {u"escpos:/", nullptr, 0, nullptr},
        {u"zebra", nullptr, 0, nullptr},
    };
    for (const auto& test : cases) {
        const QString name = QString::fromUtf16(test.name);
        if (!test.host) {
            EXPECT_THROW(ParseEscPosAddress(name), ReportError) << name.toStdString();
            continue;
        }
        const TEscPosAddress address = ParseEscPosAddress(name);
        EXPECT_EQ(address.Host, QString::fromUtf16(test.host)) << name.toStdString();
        EXPECT_EQ(address.Port, test.port) << name.toStdString();
        EXPECT_EQ(address.Device, QString::fromUtf16(test.device)) << name.toStdString();
    }

    // The entry that is not ESC/POS ("zebra") is skipped, which leaves four. Spaces around "=" are
    // trimmed, and a width that is missing or not a number falls back to 576, unlike the
    // typed-setting check above, which refuses it. 100 becomes 96, a whole number of 8-dot bytes
    // (12 × 8).
    const auto printers = ParseEscPosPrinters(
        u"escpos:tcp://127.0.40.1 = 384; escpos:/dev/usb/lp1;zebra;escpos:/dev/x=abc;"
        "escpos:/dev/y=100"_s);
    ASSERT_EQ(printers.size(), 4u);
    EXPECT_EQ(printers[0].Name, u"escpos:tcp://127.0.40.1"_s);
    EXPECT_EQ(printers[0].Dots, 384);
    EXPECT_EQ(printers[1].Dots, 576) << "the default width";
    EXPECT_EQ(printers[2].Dots, 576) << "a width that is not a number";
    EXPECT_EQ(printers[3].Dots, 96) << "whole bytes";
}

// Each case gives the printer, offline and paper status bytes and the expected readiness and text.
TEST(EscPosCommands, StatusAnswersReadAsOneStatus) {
    const struct {
        quint8 printer, offline, paper;
        bool ready;
        const char16_t* text;
    } cases[] = {
        {0x12, 0x12, 0x12, true, u""},
        {0x1a, 0x12, 0x12, false, u"tiskárna je offline"},
        {0x1a, 0x16, 0x12, false, u"otevřený kryt"},
        {0x12, 0x32, 0x72, false, u"došel papír"},
        {0x12, 0x12, 0x1e, true, u""}, // paper near its end still prints
        {0x12, 0x52, 0x12, false, u"chyba tiskárny"},
    };
    for (const auto& test : cases) {
        const EscPos::TStatus status = EscPos::ParseStatus(test.printer, test.offline, test.paper);
        EXPECT_EQ(status.Ready(), test.ready) << int(test.printer) << ' ' << int(test.offline);
        EXPECT_EQ(status.Text(), QString::fromUtf16(test.text));
    }
}

// The assignment fills the TPrintRequest part of the job: document, printer, job name, ask status,
// not-ready text and open drawer. The id and creation time are set separately.
TEST_F(PrintQueueTest, JobFileReadsBackAsWrittenAndRefusesDamage) {
    TPrintJob job;
    static_cast<TPrintRequest&>(job) = {
        Receipt(), u"escpos:/dev/usb/lp0"_s, u"Účtenka"_s, true, kOffline, true};
    job.Id = NewPrintJobId();
    job.CreatedMs = 1234567;
    const QByteArray content = WritePrintJob(job);
    const TPrintJob read = ReadPrintJob(content);
    EXPECT_EQ(read.Document, job.Document);
    EXPECT_EQ(read.Id, job.Id);
    EXPECT_EQ(read.CreatedMs, 1234567);
    EXPECT_EQ(read.JobName, u"Účtenka"_s);
    EXPECT_EQ(read.NotReadyText, kOffline);
    EXPECT_TRUE(read.AskStatus);
    EXPECT_TRUE(read.OpenDrawer);

    // Each damaged form must throw: cut to half, one byte added, a changed first byte, and empty.
    QByteArray wrongMagic = content;
    wrongMagic[0] = 'X';
    for (const QByteArray& damaged : std::vector<QByteArray>{
             content.left(content.size() / 2), content + "x", wrongMagic, QByteArray()})
        EXPECT_THROW(ReadPrintJob(damaged), ReportError);

    const QString earlier = NewPrintJobId();
    const QString later = NewPrintJobId();
    EXPECT_LT(earlier, later) << "later ids sort after earlier ones";
    // Once an id with a later time part has been noted, the next id keeps that time part and takes
    // the following sequence number, 000007 to 000008, so new ids still sort after noted ones.
    NotePrintJobId(u"9999999999999-000007"_s);
    EXPECT_EQ(NewPrintJobId(), u"9999999999999-000008"_s);
}

// The fake printer is configured as an ESC/POS printer 576 dots wide. The PDFs compared below were
// written by the "file:" printer when Receipt and BarTicket laid the documents out.
TEST_F(PrintQueueTest, ReceiptArrivesAsARasterOfItsPdfAndEachDocumentIsCut) {
    FakeEscPosPrinter printer(u"127.0.40.1"_s);
    ASSERT_TRUE(printer.Listen());
    SetLocalSeting(u"EscPosPrinters"_s, printer.Name() + u"=576"_s);
    const TPreparedDocument receipt = Receipt();
    const TPreparedDocument bar = BarTicket();
    TPrintQueues queues(Fast());
    queues.Add({receipt, printer.Name(), u"Účtenka"_s});
    queues.Add({bar, printer.Name(), u"Bon"_s});
    ASSERT_TRUE(Turn([&] { return printer.Documents().size() == 2 && queues.Waiting() == 0; }));

    const auto& documents = printer.Documents();
    EXPECT_TRUE(documents[0].Cut);
    EXPECT_TRUE(documents[1].Cut);
    // Three status queries per document, two documents: 6.
    EXPECT_EQ(printer.StatusQueries(), 6) << "printer, offline and paper status before each";
    const QImage printed = documents[0].Image;
    EXPECT_EQ(printed.width(), 576);

    // The same document printed to a PDF, rendered by another program at the same width.
    const QStringList pdfs = PrintedFiles();
    ASSERT_EQ(pdfs.size(), 2);
    QString receiptPdf;
    // The bar ticket's file name starts with "Bon", so the other file is the receipt.
    for (const QString& pdf : pdfs)
        if (!pdf.startsWith(u"Bon"_s))
            receiptPdf = fDir.file(u"out/"_s + pdf);
    const QImage pdf = PdfImage(receiptPdf, 576);
    ASSERT_FALSE(pdf.isNull());
    // Rounding in the raster and in pdftoppm may differ by up to 3 rows.
    EXPECT_NEAR(printed.height(), pdf.height(), 3);
    // Requiring ink on at least a fifth of the rows keeps a blank raster from passing the
    // comparison.
    EXPECT_GT(InkRows(printed), printed.height() / 5) << "the receipt's text is there";
    const double same = Difference(printed, pdf);
    EXPECT_LT(same, 6) << "the raster looks like the PDF";
    // A control: the bar ticket's raster against the receipt's PDF is far off.
    EXPECT_GT(Difference(documents[1].Image, pdf), same * 3);
}

// While the fake printer reports paper end, the job stays queued and is retried, and the problem
// observer is told once. Once the printer is ready, the job prints a single time.
TEST_F(PrintQueueTest, PaperEndKeepsTheDocumentQueuedWithAMessageUntilThePrinterIsReady) {
    FakeEscPosPrinter printer(u"127.0.40.2"_s);
    printer.SetMode(FakeEscPosPrinter::Mode::PaperEnd);
    ASSERT_TRUE(printer.Listen());
    TPrintQueues queues(Fast());
    std::mutex mutex;
    std::vector<TPrintProblem> problems;
    // The problem list is guarded by a mutex because the test reads it while the queue may still
    // be reporting.
    queues.SetProblemObserver([&](const TPrintProblem& aProblem) {
        const std::lock_guard lock(mutex);
        problems.push_back(aProblem);
    });
    // The job asks for status and carries kOffline as the text shown when the printer is not
    // ready.
    queues.Add({BarTicket(), printer.Name(), u"Bon"_s, true, kOffline});
    ASSERT_TRUE(Turn([&] {
        const auto state = queues.State();
        // At least three attempts are made before checking, so the single problem below shows that
        // retries do not report again.
        return !state.empty() && state[0].Jobs[0].Attempts >= 3;
    }));
    EXPECT_TRUE(printer.Documents().empty());
    EXPECT_EQ(queues.Waiting(), 1);
    EXPECT_TRUE(queues.State()[0].Problem.contains(u"došel papír"_s))
        << queues.State()[0].Problem.toStdString();
    {
        const std::lock_guard lock(mutex);
        ASSERT_EQ(problems.size(), 1u) << "told once, not at every retry";
        EXPECT_TRUE(problems[0].Text.startsWith(kOffline)) << problems[0].Text.toStdString();
        EXPECT_TRUE(problems[0].Text.contains(printer.Name()));
        EXPECT_TRUE(problems[0].Text.contains(u"dokument: Bon"_s));
    }

    printer.SetMode(FakeEscPosPrinter::Mode::Ready);
    ASSERT_TRUE(Turn([&] { return queues.Waiting() == 0; }));
    // A further 300 ms, longer than the 200 ms last retry, so a second print would be seen.
    Turn([] { return false; }, 300);
    EXPECT_EQ(printer.Documents().size(), 1u) << "printed once";
}

// Jobs for a hanging printer and an absent printer must neither block Add, nor freeze the event
// loop, nor delay a working printer. The absent printer's jobs print in order once it starts
// listening.
TEST_F(PrintQueueTest, DeadAndHangingPrintersHoldNeitherTheEventLoopNorOtherPrinters) {
    FakeEscPosPrinter hanging(u"127.0.40.3"_s);
    hanging.SetMode(FakeEscPosPrinter::Mode::Hang);
    ASSERT_TRUE(hanging.Listen());
    FakeEscPosPrinter absent(u"127.0.40.4"_s); // not listening yet
    FakeEscPosPrinter working(u"127.0.40.5"_s);
    ASSERT_TRUE(working.Listen());
    const TPreparedDocument receipt = Receipt();
    const TPreparedDocument bar = BarTicket();
    TPrintQueues queues(Fast());

    queues.Add({receipt, hanging.Name(), u"Účtenka"_s});
    // Two jobs wait for the absent printer one behind the other, in separate queues from the
    // hanging and working printers.
    queues.Add({receipt, absent.Name(), u"Účtenka"_s});
    queues.Add({bar, absent.Name(), u"Bon"_s});
    QElapsedTimer handOver;
    handOver.start();
    queues.Add({bar, working.Name(), u"Bon"_s});
    // A wait for a printer's status would take 1,5 s; a busy machine takes far less.
    EXPECT_LT(handOver.elapsed(), 1000) << "handing over does not wait for a printer";
    // Reset so that only the span from here on is measured.
    fLongestGap = 0;
    ASSERT_TRUE(Turn([&] { return working.Documents().size() == 1; }));
    // Long enough for the hanging printer's status to time out once.
    Turn([] { return false; }, 1800);
    RecordProperty("longest_event_loop_gap_ms", int(fLongestGap));
    EXPECT_LT(fLongestGap, 1000)
        << "the event loop kept turning (a wait for the hanging printer would stop it for 1.5 s)";
    // Three jobs remain: the hanging printer's receipt and the absent printer's two.
    EXPECT_EQ(queues.Waiting(), 3);
    QStringList problems;
    for (const auto& state : queues.State())
        problems << state.Printer + u": "_s + state.Problem;
    // The expected problem text names the printer and says the connection was refused, in Czech.
    EXPECT_TRUE(problems.contains(absent.Name() + u": Tiskárna \""_s + absent.Name() +
                                  u"\" není dostupná: spojení odmítnuto"_s))
        << "the waiter reads why in Czech: " << problems.join(u" | "_s).toStdString();

    ASSERT_TRUE(absent.Listen());
    ASSERT_TRUE(Turn([&] { return absent.Documents().size() == 2; }));
    Turn([] { return false; }, 400);
    ASSERT_EQ(absent.Documents().size(), 2u) << "each once";
    // The receipt has more content than the bar ticket, so the taller raster first shows the order
    // in which they were handed over.
    EXPECT_GT(absent.Documents()[0].Image.height(), absent.Documents()[1].Image.height())
        << "in the order handed over: the receipt, then the bar ticket";
    // Only the hanging printer's queue still has a job, so State()[0] is that queue.
    EXPECT_EQ(queues.Waiting(), 1);
    EXPECT_TRUE(hanging.Documents().empty());
    EXPECT_TRUE(queues.State()[0].Problem.contains(u"neodpovídá"_s))
        << queues.State()[0].Problem.toStdString();
}

// Job files written by one TPrintQueues are loaded by the next one on the same folder. A damaged
// file is set aside and a half-written one removed. Move and Drop work on loaded jobs by id, and
// nothing prints twice.
TEST_F(PrintQueueTest, WaitingJobsSurviveARestartPrintOnceAndCanBeMovedOrDropped) {
    const QString folder = fDir.file(u"queue"_s);
    FakeEscPosPrinter printer(u"127.0.40.6"_s);
    const TPreparedDocument bar = BarTicket();
    QString moved;
    QString dropped;
    {
        TPrintQueues queues(Fast(folder));
        // The printer is not listening yet, so all three jobs stay waiting as files in the folder.
        queues.Add({bar, printer.Name(), u"Bon"_s});
        moved = queues.Add({bar, printer.Name(), u"Přesunutý"_s});
        dropped = queues.Add({bar, printer.Name(), u"Zrušený"_s});
        // Leaving the block destroys the queues and leaves the three job files behind.
        ASSERT_TRUE(queues.WaitSettled(5000));
    }
    QDir queueFolder(folder);
    EXPECT_EQ(queueFolder.entryList({u"*.job"_s}).size(), 3);
    // Documents name tables and sums: the terminal's user's only.
    EXPECT_EQ(UnixMode(folder), 0700);
    for (const QFileInfo& job : queueFolder.entryInfoList({u"*.job"_s}))
        EXPECT_EQ(UnixMode(job.filePath()), 0600) << job.fileName().toStdString();
    // An id-shaped job file whose content is not a job, and an empty ".tmp" file, stand for a
    // damaged job and an interrupted write.
    QFile damaged(queueFolder.filePath(u"0000000000001-000001.job"_s));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a job");
    damaged.close();
    QFile half(queueFolder.filePath(u"0000000000002-000001.job.tmp"_s));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.close();

    {
        TPrintQueues queues(Fast(folder));
        // Only the three real jobs count; the damaged file is renamed with ".bad" and the ".tmp"
        // file is removed.
        EXPECT_EQ(queues.Load(), 3);
        EXPECT_TRUE(QFile::exists(damaged.fileName() + u".bad"_s)) << "kept aside, not lost";
        EXPECT_EQ(queues.SetAside(), QStringList{damaged.fileName() + u".bad"_s}) << "and told";
        queues.ForgetSetAside();
        EXPECT_TRUE(queues.SetAside().isEmpty());
        EXPECT_FALSE(half.exists()) << "a write cut short is cleared away";
        const QString files = u"file:"_s + fDir.file(u"out"_s);
        const int before = PrintedFiles().size();
        // The moved job goes to the "file:" printer, which prints it at once. The second Drop of
        // the same id returns false because the job is already gone.
        EXPECT_TRUE(queues.Move(moved, files));
        EXPECT_TRUE(queues.Drop(dropped));
        EXPECT_FALSE(queues.Drop(dropped));
        ASSERT_TRUE(queues.WaitSettled(5000));
        EXPECT_EQ(PrintedFiles().size(), before + 1) << "the moved job printed on its new printer";
        // Only now does the printer listen, so only the first job is left for it.
        ASSERT_TRUE(printer.Listen());
        ASSERT_TRUE(Turn([&] { return queues.Waiting() == 0; }));
    }
    ASSERT_EQ(printer.Documents().size(), 1u);
    EXPECT_TRUE(queueFolder.entryList({u"*.job"_s}).isEmpty());
    // A fresh queue on the same folder loads nothing, because the printed job files were removed.
    TPrintQueues again(Fast(folder));
    EXPECT_EQ(again.Load(), 0) << "nothing prints twice after the next start";
}

// A kitchen printer out of paper must not hold back the bar ticket of the same close or stop the
// waiter with a message. The kitchen ticket waits and prints once paper is back.
TEST_F(PrintQueueTest, KitchenAndBarTicketsOfOneCloseGoToTheirPrintersIndependently) {
    FakeEscPosPrinter kitchen(u"127.0.40.7"_s);
    kitchen.SetMode(FakeEscPosPrinter::Mode::PaperEnd);
    ASSERT_TRUE(kitchen.Listen());
    // Kitchen tickets go to the fake printer, which has no paper; bar tickets go to the fixture's
    // "file:" printer.
    SetLocalSeting(u"BonsPrinter"_s, kitchen.Name());
    TPrintQueues queues(Fast());
    std::mutex mutex;
    QStringList problems;
    queues.SetProblemObserver([&](const TPrintProblem& aProblem) {
        const std::lock_guard lock(mutex);
        problems << aProblem.Text;
    });
    // With queues installed, the ticket module hands its documents to them instead of printing
    // itself.
    InstallPrintQueues(&queues);

    AddItem(2, 1, 100); // Guláš for the kitchen
    AddItem(3, 1, 45);  // Pivo for the bar
    TDataModuleBonTicket bon;
    ASSERT_TRUE(bon.SetOrderItems(Bill()));
    EXPECT_TRUE(bon.Print()) << "handed over";
    ASSERT_TRUE(bon.SetOrderItemsOther(Bill()));
    EXPECT_TRUE(bon.PrintOther());
    // Neither Print call shows a message, although the kitchen printer has no paper.
    EXPECT_TRUE(fMessages.messages.empty()) << "nothing stops the waiter";

    ASSERT_TRUE(Turn([&] {
        const std::lock_guard lock(mutex);
        // Waits for the problem report and for only the kitchen ticket to remain.
        return !problems.isEmpty() && queues.Waiting() == 1;
    }));
    const QString barText = PdfText(fDir.file(u"out/"_s + PrintedFiles()[0]));
    EXPECT_TRUE(barText.contains(u"Pivo"_s)) << barText.toStdString();
    EXPECT_TRUE(problems[0].startsWith(kOffline));
    EXPECT_EQ(PrintedFiles().size(), 1);

    kitchen.SetMode(FakeEscPosPrinter::Mode::Ready);
    ASSERT_TRUE(Turn([&] { return kitchen.Documents().size() == 1; }));
    EXPECT_TRUE(kitchen.Documents()[0].Cut);
    InstallPrintQueues(nullptr);
}

// PrintOnEscPos writes a raster with a cut, and a drawer command when asked, to a character
// device. It refuses a plain file, a missing path and a folder, and leaves the plain file's
// content untouched.
TEST(EscPosDevice, DocumentAndDrawerAreWrittenToTheDeviceAndNeverToAPlainFile) {
    PseudoDevice device;
    ASSERT_TRUE(device.IsOpen());
    TPreparedDocument document;
    TPreparedPage page;
    // A 48 mm wide, 5 mm high page with a black fill at its top-left corner; at 384 dots the pixel
    // at (5,5) lies inside the fill and the one at (300,5) outside it.
    page.WidthMm = 48;
    page.HeightMm = 5;
    page.Items.emplace_back(TPreparedFill{QRectF(0, 0, 20, 20), Qt::black});
    document.Pages.push_back(page);
    PrintOnEscPos(document, u"escpos:"_s + device.Path(), 384, true, 1000);
    QByteArray written = device.ReadAll();
    // An empty document with the drawer flag produces a drawer command and no image.
    PrintOnEscPos({}, u"escpos:"_s + device.Path(), 384, true, 1000);
    written += device.ReadAll();
    const auto documents = DecodeEscPos(written);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_TRUE(documents[0].Cut);
    EXPECT_TRUE(documents[0].Drawer);
    EXPECT_EQ(documents[0].Image.width(), 384);
    EXPECT_EQ(documents[0].Image.pixelColor(5, 5).lightness(), 0) << "the black corner";
    EXPECT_EQ(documents[0].Image.pixelColor(300, 5).lightness(), 255);
    EXPECT_TRUE(documents[1].Drawer) << "the drawer alone";
    EXPECT_TRUE(documents[1].Image.isNull());

    ScopedWorkDir dir;
    QFile plain(dir.file(u"passwd"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("keep");
    plain.close();
    // Each of these paths must be refused: a regular file, a path under a folder that does not
    // exist, and a folder.
    for (const QString& path : {plain.fileName(), dir.file(u"no/lp9"_s), dir.path()})
        EXPECT_THROW(PrintOnEscPos(document, u"escpos:"_s + path, 384, false, 1000), ReportError)
            << path.toStdString();
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), QByteArray("keep")) << "a plain file is never written";
}

TEST_F(PrintQueueTest, CashDrawerOpensAfterACashPaymentWhenAsked) {
    PseudoDevice pseudo;
    ASSERT_TRUE(pseudo.IsOpen());
    const QString device = pseudo.Path();
    const struct {
        bool setting;
        const char16_t* printer;
        const char16_t* method;
        bool opens;
    } cases[] = {
        {true, u"escpos:", u"CASH", true},
        {true, u"escpos:", u"CREDIT_CARD", false},
        {false, u"escpos:", u"CASH", false},
        {true, u"file:", u"CASH", false}, // no drawer port
    };
    int opened = 0;
    for (const auto& test : cases) {
        SetLocalSeting(u"EscPosCashDrawer"_s, test.setting);
        // The bills printer is the pseudo device under the case's prefix. With "file:" the same
        // path is not an ESC/POS printer, so there is no drawer to open.
        SetLocalSeting(u"BillsPrinter"_s, QString::fromUtf16(test.printer) + device);
        EXPECT_EQ(OpenCashDrawerAfterPayment(QString::fromUtf16(test.method)), test.opens)
            << int(test.setting) << QString::fromUtf16(test.method).toStdString();
        opened += test.opens;
    }
    const auto documents = DecodeEscPos(pseudo.ReadAll());
    // One drawer command is read back for each case that opened the drawer; here only the first
    // case does.
    ASSERT_EQ(int(documents.size()), opened);
    EXPECT_TRUE(documents[0].Drawer);
    EXPECT_TRUE(documents[0].Image.isNull()) << "nothing printed with it";
}

TEST_F(PrintQueueTest, AJobHandedOverWhileTheUserInterfaceThreadIsBusyStillPrints) {
    const QString folder = fDir.file(u"queue"_s);
    TPrintQueues queues(Fast(folder));
    queues.Add({BarTicket(), u"file:"_s + fDir.file(u"busy"_s), u"Bon"_s});
    // The thread that handed it over does not return to its event loop for a while.
    QElapsedTimer clock;
    clock.start();
    // The test thread sleeps instead of turning its event loop; the job must still print within
    // 3000 ms, so the queue does not depend on this thread's events.
    while (queues.Waiting() > 0 && clock.elapsed() < 3000)
        QThread::msleep(10);
    EXPECT_EQ(queues.Waiting(), 0);
    EXPECT_EQ(QDir(fDir.file(u"busy"_s)).entryList({u"*.pdf"_s}).size(), 1);
}
