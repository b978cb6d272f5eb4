#include "core/Log.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/LogFiles.h"
#include "core/LogRedactor.h"
#include "core/SupportLibrary.h"

#include <QFile>
#include <QFileInfo>

// Error texts may quote a record with a user's code or chip: hidden as the transport hides them.
void Log(const QString& message) {
    SaveLog(RedactSecrets(message));
}

void Log(QStringView headline, QStringView text) {
    SaveLogLine(headline, text);
}

void Log(QStringView headline, QByteArrayView codePageText) {
    SaveLogLine(headline, codePageText);
}

void Log(const std::exception& error) {
    try {
        Log(QStringLiteral("Error () ") + ErrorMessage(error));
    } catch (...) {
    }
}

void ReportCaughtError(const QString& aHeadline, const std::exception& aError) {
    SaveErrorLog(ErrorReportText(aError));
    try {
        Log(aHeadline + ErrorMessage(aError));
    } catch (const std::exception&) {
        // the operation log itself failed: error.log above holds the record
    }
}

QString ErrorReportText(const std::exception& error) {
    return QStringLiteral(". ") + ErrorMessage(error);
}

namespace {

// A full error.log becomes error.log.1 (one kept): the file does not grow without end.
constexpr qint64 kErrorLogLimit = 1024 * 1024;

void rotateIfFull(const QString& path) {
    if (QFileInfo(path).size() < kErrorLogLimit)
        return;
    QFile::remove(path + QStringLiteral(".1"));
    QFile::rename(path, path + QStringLiteral(".1"));
}

} // namespace

// Called from error paths, timers and worker threads: a throw here would end the program.
void SaveErrorLog(const QString& message) {
    try {
        if (!LogFilesEnabled())
            return;
        const QString record = message.isEmpty()
                                   ? QString()
                                   : u'[' + RegionalDateTimeText(Clock::Now()) +
                                         QStringLiteral("] ") + RedactSecrets(message);
        QByteArray bytes;
        AppendLogText(bytes, QString(record + QStringLiteral("\r\n")));
        const QString folder = LogFolder();
        const QString path = folder + QStringLiteral("/error.log");
        rotateIfFull(path);
        QFile file(path);
        if (!PrepareLogFolder(folder) || !file.open(QIODevice::Append) ||
            !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || file.write(bytes) < 0)
            SaveLog(QStringLiteral("Nelze zapsat error.log: ") + file.errorString());
    } catch (...) {
    }
}
