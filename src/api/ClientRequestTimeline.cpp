/*
 * Sends the stored activity entries under "data" with the Timeline method, using the envelope
 * variant without the version. The answer is judged only for its status, and nothing else is read
 * from it.
 */
#include "api/ClientRequestTimeline.h"

#include "core/Log.h"

TClientRequestTimeline::TClientRequestTimeline(JsonValue data, const QString& aAppVer)
    : data(std::move(data)), AppVer(aAppVer) {
    Log(QStringLiteral("Vytvořen požadavek na odeslání timeline"));
}

QByteArray TClientRequestTimeline::RequestData() const {
    JsonValue request = Envelope(Method, KeyOrder::NoVersion);
    request.add(QStringLiteral("data"), data);
    return RequestText(request);
}

bool TClientRequestTimeline::Execute() {
    Call call;
    call.Log = CallLog::Full;
    call.Preparing = QStringLiteral("Příprava volání timeline");
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) {
        ReadAnswer(answer, Response, StatusReader::Literal, {});
    };
    return Run(Response, call);
}
