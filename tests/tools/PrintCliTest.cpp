/*
 * Drives the built tavernica-cli as a child process against a fake ESC/POS printer that listens
 * inside the test's own process, so every wait here keeps that process's event loop turning.
 * RunCli and TurnUntil do the turning. The tests check exit codes, the text on both streams, what
 * the printer received and what stays in the queue folder.
 */
#include "FakeEscPosPrinter.h"
#include "TestSupport.h"
#include "core/LocalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs tavernica-cli while the test's event loop serves the fake printer.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun RunCli(const QStringList& aArguments, const QString& aHome) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TAVERNICA_HOME"_s, aHome);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVERNICA_CLI_PATH), aArguments);
    QElapsedTimer clock;
    clock.start();
    // Alternates short event-loop turns with short waits so the in-process fake printer can answer
    // while the child runs. After 60 s the loop gives up and returns whatever the process has
    // written so far.
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(10);
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Lets the fake printer read what reached it.
bool TurnUntil(const std::function<bool()>& aDone, int aTimeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!aDone() && clock.elapsed() < aTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Checks the condition once more after the loop, so a result that arrives on the last turn
    // still counts.
    return aDone();
}

} // namespace

TEST(PrintCli, ATestPageQueuedForADeadPrinterSurvivesAKillAndPrintsOnceLater) {
    ScopedWorkDir dir;
    const QString queue = dir.file(u"queue"_s);
    FakeEscPosPrinter printer(u"127.0.40.9"_s); // not listening yet

    // The terminal's process is killed while its document waits for the printer.
    QProcess waiting;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TAVERNICA_HOME"_s, dir.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    waiting.setProcessEnvironment(environment);
    waiting.start(QStringLiteral(TAVERNICA_CLI_PATH),
                  {u"print-test"_s, printer.Name(), u"--queue"_s, queue, u"--wait"_s, u"60"_s});
    ASSERT_TRUE(waiting.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // Polls until the job file appears, so the kill below lands while the document waits in the
    // queue and not before it was written; waitForFinished only serves as a 20 ms pause here.
    while (QDir(queue).entryList({u"*.job"_s}).isEmpty() && clock.elapsed() < 20000)
        waiting.waitForFinished(20);
    ASSERT_EQ(QDir(queue).entryList({u"*.job"_s}).size(), 1);
    // Kill gives the child no chance to clean up, so the queued .job file is expected to stay for
    // the next run.
    waiting.kill();
    waiting.waitForFinished();

    // Started again once the printer is there: the page prints, once.
    ASSERT_TRUE(printer.Listen());
    const CliRun again =
        RunCli({u"print-queue"_s, u"--queue"_s, queue, u"--wait"_s, u"20"_s}, dir.path());
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    // The run started after the printer listens is expected to report the one document left by the
    // killed run.
    EXPECT_TRUE(again.out.contains(u"Ve frontě čekalo dokumentů: 1"_s)) << again.out.toStdString();
    ASSERT_TRUE(TurnUntil([&] { return printer.Documents().size() == 1; }));
    // The printed job ends with a cut, and its .job file is gone once it has been printed.
    EXPECT_TRUE(printer.Documents()[0].Cut);
    EXPECT_TRUE(QDir(queue).entryList({u"*.job"_s}).isEmpty());

    // A third run over the now empty queue must send nothing; the 500 ms of event turns below give
    // any stray document time to reach the fake printer before the count is checked.
    const CliRun third =
        RunCli({u"print-queue"_s, u"--queue"_s, queue, u"--wait"_s, u"2"_s}, dir.path());
    EXPECT_EQ(third.exitCode, 0);
    TurnUntil([] { return false; }, 500); // anything sent meanwhile would arrive now
    EXPECT_EQ(printer.Documents().size(), 1u) << "never printed twice";
}

TEST(PrintCli, ListsTheReceiptPrintersAndSaysWhatHappened) {
    ScopedWorkDir dir;
    ScopedEnv home("TAVERNICA_HOME", dir.path());
    FakeEscPosPrinter printer(u"127.0.40.10"_s);
    ASSERT_TRUE(printer.Listen());

    // The printers of the setting are listed after the system's.
    SetLocalSeting(u"EscPosPrinters"_s, printer.Name() + u"=384;escpos:/dev/usb/lp0"_s);
    const CliRun listed = RunCli({u"printers"_s}, dir.path());
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_TRUE(listed.out.endsWith(printer.Name() + u"\nescpos:/dev/usb/lp0\n"_s))
        << listed.out.toStdString();

    const CliRun printed =
        RunCli({u"print-test"_s, printer.Name(), u"--wait"_s, u"20"_s}, dir.path());
    EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_TRUE(printed.out.contains(u"Vytištěno"_s)) << printed.out.toStdString();
    ASSERT_TRUE(TurnUntil([&] { return printer.Documents().size() == 1; }));
    EXPECT_EQ(printer.Documents()[0].Image.width(), 384) << "the width of its setting";

    printer.SetMode(FakeEscPosPrinter::Mode::PaperEnd);
    const CliRun paperEnd =
        RunCli({u"print-test"_s, printer.Name(), u"--wait"_s, u"1"_s}, dir.path());
    EXPECT_EQ(paperEnd.exitCode, 1);
    EXPECT_TRUE(paperEnd.err.contains(u"došel papír"_s)) << paperEnd.err.toStdString();

    // Port 99999 lies outside 1..65535; this printer address is expected to be refused with exit 2
    // and an error text.
    const CliRun wrong = RunCli({u"print-test"_s, u"escpos:tcp://127.0.40.10:99999"_s}, dir.path());
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(u"nelze použít"_s)) << wrong.err.toStdString();
}

// A queue whose only document is damaged prints nothing: said, named, and a failure.
TEST(PrintCli, ADamagedQueuedDocumentIsToldAndFails) {
    ScopedWorkDir dir;
    const QString queue = dir.file(u"queue"_s);
    ASSERT_TRUE(QDir().mkpath(queue));
    // The name follows the job-file pattern so the queue picks it up, but its content is not a
    // job; the run is expected to name it with .bad appended.
    QFile damaged(queue + u"/0000000000001-000001.job"_s);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a job");
    damaged.close();

    const CliRun run =
        RunCli({u"print-queue"_s, u"--queue"_s, queue, u"--wait"_s, u"2"_s}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(u"Vytištěno dokumentů: 0"_s)) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(damaged.fileName() + u".bad"_s)) << run.err.toStdString();
}
