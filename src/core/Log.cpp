#include "core/Log.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/LogRedactor.h"
#include "core/SupportLibrary.h"
#include "platform/Cp1250.h"

#include <QDir>
#include <QFile>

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

// Called from error paths, timers and worker threads: a throw here would end the program.
void SaveErrorLog(const QString& message) {
    try {
        const QString record = message.isEmpty()
                                   ? QString()
                                   : u'[' + RegionalDateTimeText(Clock::Now()) +
                                         QStringLiteral("] ") + RedactSecrets(message);
        QFile file(QDir::current().filePath(QStringLiteral("error.log")));
        if (!file.open(QIODevice::Append) ||
            file.write(cp1250::encode(QString(record + QStringLiteral("\r\n")))) < 0)
            SaveLog(QStringLiteral("Nelze zapsat error.log: ") + file.errorString());
    } catch (...) {
    }
}
