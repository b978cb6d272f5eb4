#include "core/SupportLibrary.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "platform/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace {

QMutex gLogMutex;

// Today's operation log stays open between lines (guarded by gLogMutex). It is opened again
// when the day or the current directory changes its name, or when the file is gone.
QFile& logFile() {
    static QFile file;
    return file;
}

// "[date time] " and the headline, with room for the text and the line end.
QByteArray lineStart(TDateTime now, QStringView headline, qsizetype textSize) {
    QByteArray line;
    line.reserve(32 + headline.size() + textSize);
    line += '[';
    cp1250::appendEncoded(line, DateTimeToISOStr(now));
    line += "] ";
    cp1250::appendEncoded(line, headline);
    return line;
}

void appendLine(TDateTime now, QByteArray& line) {
    line += "\r\n";
    const QMutexLocker lock(&gLogMutex);
    static QDate day;
    static QString name;
    if (DatePart(now) != day) {
        day = DatePart(now);
        name = OperationLogFileName(day);
    }
    QString path = QDir::currentPath();
    if (!path.endsWith(u'/'))
        path += u'/';
    path += name;
    QFile& file = logFile();
    if (!file.isOpen() || file.fileName() != path || !QFile::exists(path)) {
        file.close();
        file.setFileName(path);
        if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
            return;
    }
    file.write(line);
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

void SaveLog(const QString& text) {
    SaveLogLine(QStringView(), text);
}

void SaveLogLine(QStringView headline, QStringView text) {
    const TDateTime now = Clock::Now();
    QByteArray line = lineStart(now, headline, text.size());
    cp1250::appendEncoded(line, text);
    appendLine(now, line);
}

void SaveLogLine(QStringView headline, QByteArrayView codePageText) {
    const TDateTime now = Clock::Now();
    QByteArray line = lineStart(now, headline, codePageText.size());
    line += codePageText;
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
