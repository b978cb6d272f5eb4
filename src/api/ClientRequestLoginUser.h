#pragma once

#include "api/ClientRequest.h"

// Signs a user in with a code (or a chip read as a code); the answer is the user.
class TClientRequestLoginUser : public TClientRequest {
public:
    TClientRequestLoginUser(int aIDUser, const QString& aPassword);

    bool Execute();
    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString Method = QStringLiteral("LoginUser");
    int IDUser = 0; // 0 when the code alone names the user
    QString Password;
    TResponseStatus Response;
};
