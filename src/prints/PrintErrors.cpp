#include "prints/PrintErrors.h"

#include "core/Errors.h"
#include "core/Log.h"

void LogPrintError(const QString& aContext, const std::exception& aError) {
    try {
        Log(aContext + ErrorMessage(aError));
        SaveErrorLog(ErrorReportText(aError));
    } catch (...) {
    }
}

QString PrintResultText(bool aResult) {
    return aResult ? QStringLiteral("-1") : QStringLiteral("0");
}
