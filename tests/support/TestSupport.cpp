#include "TestSupport.h"

#include "core/Clock.h"
#include "core/LogFiles.h"
#include "platform/Cp1250.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <sys/stat.h>

ScopedWorkDir::ScopedWorkDir() : fPrevious(QDir::currentPath()) {
    QDir::setCurrent(fDir.path());
}

ScopedWorkDir::~ScopedWorkDir() {
    QDir::setCurrent(fPrevious);
}

ScopedEnv::ScopedEnv(const char* name, const QString& value)
    : fName(name), fPrevious(qgetenv(name)), fHadPrevious(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value.toUtf8());
}

ScopedEnv::~ScopedEnv() {
    if (fHadPrevious)
        qputenv(fName.constData(), fPrevious);
    else
        qunsetenv(fName.constData());
}

MessageRecorder::MessageRecorder() {
    SetMessageSink(
        [this](MessageKind kind, const QString& text) { messages.emplace_back(kind, text); });
}

MessageRecorder::~MessageRecorder() {
    SetMessageSink({});
}

QString ReadTextFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return cp1250::decode(file.readAll());
}

int UnixMode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QString ReadLogFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DecodeLogText(file.readAll());
}

QStringList ReadLogLines() {
    const QString name = OperationLogFileName(DatePart(Clock::Now()));
    return ReadLogFile(QDir::current().filePath(name))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString PdfText(const QString& fileName) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>")
            .arg(QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}
