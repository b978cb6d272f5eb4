/*
 * Registers the terminal with the RegisterClient method, passing the application type into the
 * envelope. On a true status the answer refills the restaurant record and replaces the server
 * identity.
 */
#include "api/ClientRequestRegisterClient.h"

#include "core/Log.h"
#include "records/DataRestaurant.h"
#include "records/ServerIdentity.h"

TClientRequestRegisterClient::TClientRequestRegisterClient(const QString& aApplicationType,
                                                           const QString& aAppVer)
    : ApplicationType(aApplicationType), AppVer(aAppVer) {
    Log(QStringLiteral("Vytvořen požadavek na registraci zařízení (klientské aplikace)"));
}

QByteArray TClientRequestRegisterClient::RequestData() const {
    return RequestText(Envelope(Method, KeyOrder::Standard, ApplicationType));
}

void TClientRequestRegisterClient::ParseResponseData(const QString& aResponseData) {
    const JsonValue answer =
        ReadAnswer(aResponseData, Response, StatusReader::Literal, {true, false, true});
    if (Response.Status) {
        // The restaurant record is assigned only when the key is present; otherwise it keeps its
        // content.
        if (const JsonValue* restaurant = answer.find(u"restaurant"))
            GetRestaurant().Assign(*restaurant);
        const JsonValue* server = answer.find(u"server_id");
        const JsonValue* name = answer.find(u"restaurant_name");
        // The identity is replaced on every successful answer. A missing "server_id" or
        // "restaurant_name" becomes an empty text rather than keeping an older value.
        GetServerIdentity() = {server ? server->text() : QString(),
                               name ? name->text() : QString()};
    }
    // Logged after a failed answer as well as a successful one.
    Log(QStringLiteral("Dokončení zpracovávání odpovědi"));
}

bool TClientRequestRegisterClient::Execute() {
    Call call;
    call.Log = CallLog::Full;
    call.Preparing = QStringLiteral("Příprava volání registraci zařízení (klientské aplikace)");
    call.Build = [this] { return RequestData(); };
    call.Read = [this](const QString& answer) { ParseResponseData(answer); };
    return Run(Response, call);
}
