#pragma once

#include "api/ClientRequest.h"
#include "core/ShortString.h"

// Registers the terminal (or confirms its registration); the answer brings the
// restaurant's configuration.
class TClientRequestRegisterClient : public TClientRequest {
public:
    TClientRequestRegisterClient(const QString& aApplicationType, const QString& aAppVer);

    bool Execute();
    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString ApplicationType;
    QString Method = QStringLiteral("RegisterClient");
    ShortString<10> AppVer; // kept, not sent
    TResponseStatus Response;
};
