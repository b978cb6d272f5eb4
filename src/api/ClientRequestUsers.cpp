/*
 * Fetches the users list with its own envelope key order. The list is reset before each run and is
 * set only when the status is true and the answer holds "users".
 */
#include "api/ClientRequestUsers.h"

QByteArray TClientRequestUsers::RequestData() const {
    return RequestText(Envelope(Method, KeyOrder::UsersList));
}

void TClientRequestUsers::ParseResponseData(const QString& aResponseData) {
    const JsonValue answer = ReadAnswer(aResponseData, Response, StatusReader::Literal, {});
    if (Response.Status)
        if (const JsonValue* users = answer.find(u"users"))
            Response.Users = ReadList<TDataUser>(*users);
}

bool TClientRequestUsers::ExecuteList() {
    Method = QStringLiteral("UsersList");
    Response.Users.reset();
    Call call;
    call.Log = CallLog::ErrorsOnly;
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}
