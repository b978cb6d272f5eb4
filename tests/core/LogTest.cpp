/*
 * Tests the operation and error logs: file naming, writes from several threads, per-thread
 * batching, message boxes through a replaceable seam, hidden secrets, file modes, folder choice,
 * code page and error-log rotation. ReadLogLines and ReadLogFile read back what was written. Tests
 * that need the day log's path build it from the clock's date with OperationLogFileName. Error-log
 * records carry a d.m.yyyy h:mm:ss stamp and end in CRLF.
 */
#include "core/Log.h"

#include "TestSupport.h"
#include "core/Clock.h"
#include "core/LogFiles.h"
#include "core/SupportLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

TEST(SupportLibrary, OperationLogCarriesTheMonthMarker) {
    // The month is not zero-padded, while the day is: 2025-3-02.
    EXPECT_EQ(OperationLogFileName(QDate(2026, 12, 14)), u"Tavernica_2026-12-14.log"_s);
    EXPECT_EQ(OperationLogFileName(QDate(2025, 3, 2)), u"Tavernica_2025-3-02.log"_s);
    EXPECT_EQ(GetDefaultLocalAPIPort(), 3333);
}

TEST(SupportLibrary, SaveLogFromManyThreadsKeepsEveryLine) {
    ScopedWorkDir dir;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < 50; ++i)
                SaveLog(QStringLiteral("vlákno %1 řádek %2").arg(t).arg(i));
        }));
        threads.back()->start();
    }
    for (auto& thread : threads)
        thread->wait();
    const QStringList lines = ReadLogLines();
    // Four threads of 50 lines must give exactly 200 lines, so no line is lost or merged when the
    // writes interleave.
    ASSERT_EQ(lines.size(), 200);
    EXPECT_TRUE(lines.first().contains(u"řádek"_s));
}

TEST(SupportLibrary, LogLinesFindTheirFileAgainWhenItWasRemoved) {
    ScopedWorkDir dir;
    Log(u"první"_s);
    // Removing the day log between writes must not lose later lines; the next write makes the file
    // anew. The byte view is turned into text before logging, as the expected line shows.
    ASSERT_TRUE(QFile::remove(dir.file(OperationLogFileName(DatePart(Clock::Now())))));
    Log(u"Odpověď: ", QByteArrayView("{\"n\":\"\x9a\"}"));
    Log(u"Obsah: ", u"{\"č\":1}");
    const QStringList lines = ReadLogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(u"] Odpověď: {\"n\":\"š\"}"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u"] Obsah: {\"č\":1}"_s)) << lines[1].toStdString();
}

// A batch holds its thread's lines until the outermost batch ends or Flush is called, and a nested
// batch adds to the outer one. Other threads write at once, which is why their line comes first in
// the file.
TEST(SupportLibrary, ABatchHoldsItsThreadsLinesUntilItEndsOrFlushes) {
    ScopedWorkDir dir;
    {
        LogBatch outer;
        Log(u"první"_s);
        {
            LogBatch inner;
            Log(u"druhý"_s);
        }
        EXPECT_TRUE(ReadLogLines().isEmpty()) << "the outer batch still holds them";
        std::unique_ptr<QThread> other(QThread::create([] { Log(u"jiné vlákno"_s); }));
        other->start();
        other->wait();
        ASSERT_EQ(ReadLogLines().size(), 1);
        // Flush writes the two held lines, but the batch stays open, so the third line is held
        // until the outer batch ends.
        LogBatch::Flush();
        Log(u"třetí"_s);
        ASSERT_EQ(ReadLogLines().size(), 3);
    }
    const QStringList lines = ReadLogLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(u"] jiné vlákno"_s));
    EXPECT_TRUE(lines[1].endsWith(u"] první"_s));
    EXPECT_TRUE(lines[2].endsWith(u"] druhý"_s));
    EXPECT_TRUE(lines[3].endsWith(u"] třetí"_s));
}

// Chyba and Zprava reach the recorder as Error and Information with their text unchanged, and no
// box is shown.
TEST(SupportLibrary, MessagesGoThroughTheSeam) {
    ScopedWorkDir dir;
    MessageRecorder recorder;
    Chyba(u"Vyberte uživatele"_s);
    Zprava(u"Vaše zařízení je připojeno. Gratulujeme!"_s);
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].first, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].second, u"Vyberte uživatele"_s);
    EXPECT_EQ(recorder.messages[1].first, MessageKind::Information);
}

TEST(SupportLibrary, ServerHintComesFromTheEnvironment) {
    ScopedEnv hint("TAVERNICA_SERVER_HINT", u"127.0.0.9"_s);
    EXPECT_EQ(GetIPAddress(), u"127.0.0.9"_s);
}

// Each record carries the clock's time in the shown stamp form. An empty record is a bare CRLF
// without a stamp.
TEST(ErrorLog, AppendsStampedRecordsAndEmptyLines) {
    ScopedWorkDir dir;
    Clock::SetFixed(EncodeDate(2025, 3, 7) + EncodeTime(9, 5, 1));
    SaveErrorLog(u"první chyba"_s);
    SaveErrorLog(QString());
    SaveErrorLog(u"druhá"_s);
    Clock::Reset();
    EXPECT_EQ(ReadLogFile(dir.file(u"error.log"_s)),
              u"[7.3.2025 9:05:01] první chyba\r\n\r\n[7.3.2025 9:05:01] druhá\r\n"_s);
}

// When error.log cannot be opened, SaveErrorLog does not throw and writes exactly one note to the
// operation log instead.
TEST(ErrorLog, AnUnwritableFileIsNotedInTheOperationLogInstead) {
    ScopedWorkDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"error.log"_s)); // cannot be opened as a file
    EXPECT_NO_THROW(SaveErrorLog(u"chyba synchronizace"_s));
    EXPECT_EQ(ReadLogLines().filter(u"Nelze zapsat error.log"_s).size(), 1);
}

// The day log exists beforehand with mode 0644, and writing must leave it at 0600. The same record
// sent through the text, exception and error-log paths must appear three times with pin and chip
// hidden.
TEST(Logs, SecretValuesAreHiddenAndTheDayLogIsTheOwnersOnly) {
    ScopedWorkDir dir;
    const QString path = dir.file(OperationLogFileName(DatePart(Clock::Now())));
    QFile earlier(path); // left readable by all by an earlier version
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

    const QString record = uR"(Očekáván objekt JSON: {"name":"Eva","pin":"0042","chip":"A1B2"})"_s;
    Log(record);
    Log(std::runtime_error(record.toStdString()));
    SaveErrorLog(record);
    const QString logs = ReadLogLines().join(u'\n') + ReadLogFile(dir.file(u"error.log"_s));
    EXPECT_EQ(logs.count(uR"({"name":"Eva","pin":"***","chip":"***"})"_s), 3) << logs.toStdString();
    EXPECT_FALSE(logs.contains(u"0042"_s) || logs.contains(u"A1B2"_s));

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ErrorLog, ACaughtErrorIsRecordedInBothLogsWithItsSecretsHidden) {
    ScopedWorkDir dir;
    const std::runtime_error error(R"(Uživatel nelze načíst: {"pin":"1234"})");
    // The prefix reaches the operation log once and the error text reaches error.log, both with
    // the pin hidden.
    EXPECT_NO_THROW(ReportCaughtError(u"Stažení katalogu se nepodařilo: "_s, error));
    const QStringList lines = ReadLogLines();
    ASSERT_EQ(lines.filter(u"Stažení katalogu se nepodařilo: "_s).size(), 1)
        << lines.join(u'\n').toStdString();
    const QString errorLog = ReadLogFile(dir.file(u"error.log"_s));
    EXPECT_TRUE(errorLog.contains(u"Uživatel nelze načíst"_s)) << errorLog.toStdString();
    EXPECT_FALSE(QString(lines.join(u'\n') + errorLog).contains(u"1234"_s));
}

// On a shared machine the logs go to the user's state folder, owner-only, in UTF-8; the folder
// the program started in stays clean.
TEST(LogFiles, LogsGoToTheStateFolderInUtf8AndTheWorkingFolderOnlyForAPortableRun) {
    // Without the portable flag, logs go to the shown subfolder of XDG_STATE_HOME when that
    // variable holds an absolute path, and otherwise under HOME/.local/state. The folder is 0700
    // and each file 0600, and the working folder stays empty. Each case deletes its folder so the
    // next starts fresh.
    ScopedWorkDir dir;
    QTemporaryDir home;
    ScopedEnv notPortable("TAVERNICA_PORTABLE", QString());
    const QString name = OperationLogFileName(DatePart(Clock::Now()));
    struct Case {
        QString stateHome; // XDG_STATE_HOME
        QString folder;    // where the logs must be
    };
    const Case cases[] = {
        {home.filePath(u"state"_s), home.filePath(u"state/tavernica"_s)},
        {QString(), home.filePath(u".local/state/tavernica"_s)},
        {u"relative/state"_s, home.filePath(u".local/state/tavernica"_s)}, // not absolute: ignored
    };
    ScopedEnv homeFolder("HOME", home.path());
    for (const Case& c : cases) {
        ScopedEnv state("XDG_STATE_HOME", c.stateHome);
        Log(u"Přihlášen uživatel Jana Nováková"_s);
        SaveErrorLog(u"chyba účtenky"_s);
        QFile log(c.folder + u'/' + name);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << c.folder.toStdString();
        // The raw file must hold the name as UTF-8 bytes.
        EXPECT_TRUE(log.readAll().contains(u"uživatel Jana Nováková"_s.toUtf8()));
        EXPECT_TRUE(ReadLogFile(c.folder + u"/error.log"_s).contains(u"chyba účtenky"_s));
        EXPECT_EQ(UnixMode(c.folder), 0700);
        EXPECT_EQ(UnixMode(c.folder + u'/' + name), 0600);
        EXPECT_EQ(UnixMode(c.folder + u"/error.log"_s), 0600);
        QDir(c.folder).removeRecursively();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty())
        << QDir(dir.path()).entryList().join(u' ').toStdString();

    // With the portable flag set, ReadLogLines sees exactly the one new line.
    ScopedEnv portable("TAVERNICA_PORTABLE", u"1"_s);
    Log(u"přenosné spuštění"_s);
    EXPECT_EQ(ReadLogLines().size(), 1);
}

// With Windows-1250 set, text is written in that code page and a byte view is written as its raw
// bytes. After switching to UTF-8 the same bytes are converted. With log files disabled, neither
// log is written and nothing fails.
TEST(LogFiles, ASettingKeepsWindows1250AndTheCommandLineToolLogsOnlyWhenAsked) {
    ScopedWorkDir dir;
    const QString path = dir.file(OperationLogFileName(DatePart(Clock::Now())));
    SetLogCodePage(LogCodePage::Windows1250);
    Log(u"Stůl 5 zaplacen"_s);
    Log(u"Odpověď: ", QByteArrayView("{\"n\":\"\x9a\"}"));
    SetLogCodePage(LogCodePage::Utf8);
    Log(u"Odpověď: ", QByteArrayView("{\"n\":\"\x9a\"}"));
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 4); // and the empty rest after the last line end
    EXPECT_TRUE(lines[0].endsWith("St\xf9l 5 zaplacen\r"));
    EXPECT_TRUE(lines[1].endsWith("{\"n\":\"\x9a\"}\r"));
    EXPECT_TRUE(lines[2].endsWith(u"{\"n\":\"š\"}\r"_s.toUtf8()));

    SetLogFilesEnabled(false);
    Log(u"bez záznamu"_s);
    SaveErrorLog(u"bez záznamu"_s);
    SetLogFilesEnabled(true);
    EXPECT_EQ(ReadLogLines().size(), 3);
    EXPECT_FALSE(QFile::exists(dir.file(u"error.log"_s)));
}

// A 1 MiB error.log already counts as full: it is renamed whole to error.log.1, and the new record
// starts a fresh error.log.
TEST(ErrorLog, AFullErrorLogMakesWayForANewOneKeepingOneBefore) {
    ScopedWorkDir dir;
    QFile full(dir.file(u"error.log"_s));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    full.write(QByteArray(1024 * 1024, 'x'));
    full.close();
    SaveErrorLog(u"nová chyba"_s);
    EXPECT_EQ(QFileInfo(dir.file(u"error.log.1"_s)).size(), 1024 * 1024);
    EXPECT_TRUE(ReadLogFile(dir.file(u"error.log"_s)).endsWith(u"] nová chyba\r\n"_s));
}
