/*
 * Builds the LoginUser request from the user id and code and sends it through the shared Run. On a
 * true status it loads the answer into the signed-in user record and then refreshes it. Execute
 * hands Run two callbacks, so RequestData and ParseResponseData run only inside that call.
 */
#include "api/ClientRequestLoginUser.h"

#include "core/Log.h"
#include "records/DataUser.h"

TClientRequestLoginUser::TClientRequestLoginUser(int aIDUser, const QString& aPassword)
    : IDUser(aIDUser), Password(aPassword) {}

QByteArray TClientRequestLoginUser::RequestData() const {
    JsonValue request = Envelope(Method);
    request.add(QStringLiteral("bar_user_id"), IntValue(IDUser));
    request.add(QStringLiteral("password"), Password);
    return RequestText(request);
}

void TClientRequestLoginUser::ParseResponseData(const QString& aResponseData) {
    const JsonValue answer =
        ReadAnswer(aResponseData, Response, StatusReader::Literal, {true, true, true});
    // On a failed status the current user record is left untouched and no refresh happens.
    if (!Response.Status)
        return;
    // The login stands even when the user's details cannot be read.
    if (!GetUser().Assign(answer))
        Log(QStringLiteral("Při načítání informací o uživateli došlo k chybě"));
    RefreshLogedUser();
}

bool TClientRequestLoginUser::Execute() {
    Call call;
    call.Log = CallLog::Full;
    call.Preparing = QStringLiteral("Příprava volání přihlášení uživatele do klientské aplikace");
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}
