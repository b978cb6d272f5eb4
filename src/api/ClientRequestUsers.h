#pragma once

#include "api/ClientRequest.h"
#include "records/DataUser.h"

#include <optional>

// The users who may sign in at this terminal.
class TClientRequestUsers : public TClientRequest {
public:
    bool ExecuteList();
    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString Method;
    struct TResponse : TResponseStatus {
        std::optional<TOwningList<TDataUser>> Users; // unset when the answer has none
    } Response;
};
