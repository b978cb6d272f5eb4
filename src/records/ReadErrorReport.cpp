#include "records/ReadErrorReport.h"

#include "core/Errors.h"
#include "core/Log.h"

void ReportReadError(const std::exception& aError, const QString& aHeadline,
                     const JsonValue& aJsonValue) {
    try {
        SaveErrorLog(ErrorReportText(aError));
    } catch (...) {
    }
    try {
        Log(aHeadline + ErrorMessage(aError));
        Log(QStringLiteral("Obsah JSONu: ") + aJsonValue.toJson());
    } catch (...) {
    }
}
