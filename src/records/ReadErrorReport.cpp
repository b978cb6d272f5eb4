/*
 * Writes the reading-error report: first the caught error under its headline, then the JSON text.
 */
#include "records/ReadErrorReport.h"

#include "core/Log.h"

void ReportReadError(const std::exception& aError, const QString& aHeadline,
                     const JsonValue& aJsonValue) {
    ReportCaughtError(aHeadline, aError);
    // A failure to build or log the JSON text is logged in turn and never leaves this function.
    try {
        Log(QStringLiteral("Obsah JSONu: ") + aJsonValue.toJson());
    } catch (const std::exception& error) {
        Log(error);
    }
}
