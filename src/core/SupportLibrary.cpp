/*
 * Writes the operation log. Each line gets a timestamp and a CRLF ending. It then either goes
 * straight to the day's file or, while a LogBatch lives on the thread, is held in thread-local
 * storage until the outermost batch ends, the day changes or Flush is called. File writes are
 * serialised by one mutex around a single file object that is never freed. Error and information
 * messages are logged first and then passed to the installed sink, if there is one.
 */
#include "core/SupportLibrary.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LogFiles.h"
#include "core/OperationLogFile.h"

#include <QMutex>

namespace {

QMutex gLogMutex;

// "[date time] " and the headline, with room for the text and the line end.
QByteArray lineStart(TDateTime now, QStringView headline, qsizetype textSize) {
    QByteArray line;
    // The 32 leaves room for the brackets, the timestamp and the space around the headline and
    // text.
    line.reserve(32 + headline.size() + textSize);
    line += '[';
    AppendLogText(line, DateTimeToISOStr(now));
    line += "] ";
    AppendLogText(line, headline);
    return line;
}

void writeLines(const QDate& day, QByteArrayView lines) {
    if (!LogFilesEnabled())
        return;
    const QMutexLocker lock(&gLogMutex);
    // Never destroyed: objects torn down at exit may still log.
    static OperationLogFile& file = *new OperationLogFile;
    file.Append(day, lines);
}

// The lines a thread holds while a LogBatch lives, all of one day.
struct HeldLines {
    int batches = 0;
    QDate day;
    QByteArray lines;
};
thread_local HeldLines tHeld;

void appendLine(TDateTime now, QByteArray& line) {
    line += "\r\n";
    const QDate day = DatePart(now);
    if (tHeld.batches == 0) {
        writeLines(day, line);
        return;
    }
    // Held lines are all of one day: a line dated on a later day, such as just past midnight,
    // first writes what is held under the old day.
    if (day != tHeld.day)
        LogBatch::Flush();
    tHeld.day = day;
    tHeld.lines += line;
}

MessageSink& messageSink() {
    static MessageSink sink;
    return sink;
}

void show(MessageKind kind, const QString& text) {
    SaveLog((kind == MessageKind::Error ? QStringLiteral("Chyba: ") : QStringLiteral("Zpráva: ")) +
            text);
    if (messageSink())
        messageSink()(kind, text);
}

} // namespace

QString OperationLogFileName(const QDate& date) {
    return QStringLiteral("Tavernica_%1-%2-%3.log")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

LogBatch::LogBatch() {
    ++tHeld.batches;
}

LogBatch::~LogBatch() {
    // Only the outermost batch writes; nested batches only count.
    if (--tHeld.batches == 0)
        Flush();
}

void LogBatch::Flush() {
    if (tHeld.lines.isEmpty())
        return;
    writeLines(tHeld.day, tHeld.lines);
    tHeld.lines.clear();
}

void SaveLog(const QString& text) {
    SaveLogLine(QStringView(), text);
}

void SaveLogLine(QStringView headline, QStringView text) {
    const TDateTime now = Clock::Now();
    QByteArray line = lineStart(now, headline, text.size());
    AppendLogText(line, text);
    appendLine(now, line);
}

void SaveLogLine(QStringView headline, QByteArrayView codePageText) {
    const TDateTime now = Clock::Now();
    QByteArray line = lineStart(now, headline, codePageText.size());
    AppendLogText(line, codePageText);
    appendLine(now, line);
}

void Chyba(const QString& text) {
    show(MessageKind::Error, text);
}

void Zprava(const QString& text) {
    show(MessageKind::Information, text);
}

void SetMessageSink(MessageSink sink) {
    messageSink() = std::move(sink);
}

int GetDefaultLocalAPIPort() {
    return 3333;
}

QString GetIPAddress() {
    return qEnvironmentVariable("TAVERNICA_SERVER_HINT");
}
