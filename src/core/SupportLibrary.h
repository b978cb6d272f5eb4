#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <functional>

// The maker's support library, as a module of our own.

// Appends one line to today's operation log "Tavernica_<year>-<month>-<day>.log" in the log
// folder (month without a leading zero, the archiving relies on it). Any thread.
void SaveLog(const QString& text);
// The line headline + text, without joining long texts first; a text already in the
// system code page (Windows-1250) goes to a file in that code page as it is.
void SaveLogLine(QStringView headline, QStringView text);
void SaveLogLine(QStringView headline, QByteArrayView codePageText);

// While one lives, the lines this thread logs are held and written together when it ends
// or when Flush() is called: an exchange with the server logs about ten lines, and one write
// instead of ten is most of what logging costs. Flush before waiting on anything slow.
class LogBatch {
public:
    LogBatch();
    LogBatch(const LogBatch&) = delete;
    LogBatch& operator=(const LogBatch&) = delete;
    ~LogBatch();

    // Writes what this thread holds so far.
    static void Flush();
};

enum class MessageKind { Error, Information };
using MessageSink = std::function<void(MessageKind, const QString&)>;

// Error and information boxes. They go through one seam: the UI layer binds it to
// message boxes, tests to a recorder. Without a sink the text is only logged.
void Chyba(const QString& text);
void Zprava(const QString& text);
void SetMessageSink(MessageSink sink);

int GetDefaultLocalAPIPort();

// An address where the Server application may be reached: $TAVERNICA_SERVER_HINT or empty.
QString GetIPAddress();

// Name of the operation log file for a date, for the archiving and for tests.
QString OperationLogFileName(const QDate& date);
