#pragma once

#include "api/ClientRequest.h"
#include "core/ShortString.h"

// Uploads the terminal's activity entries.
class TClientRequestTimeline : public TClientRequest {
public:
    // Takes the entries over; they go with the request.
    TClientRequestTimeline(JsonValue data, const QString& aAppVer);

    bool Execute();
    QByteArray RequestData() const;

    JsonValue data; // a JSON array
    QString Method = QStringLiteral("Timeline");
    ShortString<10> AppVer; // kept, not sent
    TResponseStatus Response;
};
