#include "core/SupportLibrary.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "platform/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QMutex>

namespace {

QMutex gLogMutex;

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
    const TDateTime now = Clock::Now();
    const QString line = u'[' + DateTimeToISOStr(now) + QStringLiteral("] ") + text +
                         QStringLiteral("\r\n");
    const QMutexLocker lock(&gLogMutex);
    QFile file(QDir::current().filePath(OperationLogFileName(DatePart(now))));
    if (file.open(QIODevice::Append))
        file.write(cp1250::encode(line));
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
