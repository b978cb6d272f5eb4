/*
 * Holds the machinery every request class shares. Envelope writes a request's leading keys, the
 * *Value helpers write each value as a JSON string, and RequestText turns the finished object into
 * code-page bytes. Run drives one exchange: it logs, builds the text, sends it under the client
 * API's call lock and hands the decoded answer to the caller's Read. Read usually calls
 * ReadAnswer, which parses the answer and fills TResponseStatus. While Read runs, fLoggedAnswer
 * holds the transport's logged copy of the answer; Run sets it and clears it around Read.
 */
#include "api/ClientRequest.h"

#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/ConnectionState.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/Log.h"
#include "core/LogRedactor.h"
#include "core/Version.h"
#include "data/JsonRead.h"
#include "platform/Cp1250.h"

#include <memory>

// Only Status, Error and the message are reset; ErrorCode keeps the previous call's value until
// ReadAnswer meets a new error_code.
void TResponseStatus::ClearStatus() {
    Status = false;
    Error = false;
    ErrorMessage.clear();
}

JsonValue TClientRequest::Envelope(const QString& aMethod, KeyOrder aOrder,
                                   const QString& aApplicationType) {
    const TApiAccess& access = GetApiAccess();
    const TEnvelopeSources& sources = EnvelopeSources();
    JsonValue request = JsonValue::object();
    request.add(QStringLiteral("api_login"), access.Login);
    request.add(QStringLiteral("api_app_key"), access.Key);
    request.add(QStringLiteral("device_id"), sources.DeviceID());
    // The keys' insertion order is part of the request text, so each KeyOrder adds the same keys
    // in its own sequence after the three fixed ones. NoVersion leaves app_ver out.
    switch (aOrder) {
    case KeyOrder::Standard:
        request.add(QStringLiteral("method"), aMethod);
        request.add(QStringLiteral("hash"), sources.RestaurantHash());
        request.add(QStringLiteral("application_type"), aApplicationType);
        request.add(QStringLiteral("app_ver"), FileVersionSimple());
        break;
    case KeyOrder::UsersList:
        request.add(QStringLiteral("application_type"), aApplicationType);
        request.add(QStringLiteral("app_ver"), FileVersionSimple());
        request.add(QStringLiteral("hash"), sources.RestaurantHash());
        request.add(QStringLiteral("method"), aMethod);
        break;
    case KeyOrder::NoVersion:
        request.add(QStringLiteral("application_type"), aApplicationType);
        request.add(QStringLiteral("method"), aMethod);
        request.add(QStringLiteral("hash"), sources.RestaurantHash());
        break;
    }
    return request;
}

// An integer travels as decimal text, so 42 becomes the JSON string "42".
JsonValue TClientRequest::IntValue(int aValue) {
    return JsonValue::string(QString::number(aValue));
}

JsonValue TClientRequest::FlagValue(bool aValue) {
    return JsonValue::string(BooleanToStrInt(aValue));
}

JsonValue TClientRequest::DecimalValue(Extended aValue) {
    return JsonValue::string(FloatToStr(aValue));
}

JsonValue TClientRequest::DateTimeValue(TDateTime aValue) {
    return JsonValue::string(DateTimeToISOStr(aValue));
}

// Escaping every string as JSON requires keeps a note or a name from changing the
// request's structure.
QByteArray TClientRequest::RequestText(const JsonValue& aRequest) {
    return cp1250::encode(aRequest.toJson());
}

bool TClientRequest::Send(const QByteArray& aRequestText, QByteArray& aAnswer) {
    return ClientAPI().Call(aRequestText, aAnswer);
}

bool TClientRequest::Run(TResponseStatus& aResponse, const Call& aCall) {
    aResponse.ClearStatus();
    try {
        if (aCall.Log == CallLog::Full)
            Log(aCall.Preparing);
        QByteArray response;
        // The lock spans the send and the taking of the logged answer, so another call made under
        // the same lock cannot replace the transport's logged copy between the two.
        std::unique_lock lock(ClientAPI().CallLock());
        const bool answered = Send(aCall.Build(), response);
        // When nothing was answered, fLoggedAnswer is emptied rather than taken.
        fLoggedAnswer = answered ? ClientAPI().TakeLoggedAnswer() : QByteArray();
        // The lock is released before the connection state is reported and the answer decoded, so
        // it guards only the transport.
        lock.unlock();
        // Reported for both outcomes, so a failed call is recorded as well.
        ConnectionState::Report(answered);
        if (!answered) {
            if (aCall.Log == CallLog::Full)
                Log(QStringLiteral("Volání nevrátilo korektní odpověd, zřejmě došlo k chybě"));
            return false;
        }
        // The custom deleter clears fLoggedAnswer when this scope ends, whether Read returns or
        // throws. This keeps the logged copy from outliving this Run.
        const std::unique_ptr<QByteArray, void (*)(QByteArray*)> forgetLoggedAnswer(
            &fLoggedAnswer, [](QByteArray* aLogged) { aLogged->clear(); });
        if (aCall.Log == CallLog::Full)
            Log(u"Volání vrací korektní odpověd: ", QByteArrayView(fLoggedAnswer));
        const QString answer = cp1250::decode(response);
        response.clear(); // of a large answer only the text and its log copy stay while read
        // Read may throw, and the catch below turns that into "Unknown error". True means an
        // answer was read, not that its status was true.
        aCall.Read(answer);
        return true;
    } catch (const std::exception& error) {
        aResponse.Error = true;
        // With DetailedUnknown the exception's message is appended after "Unknown error ".
        aResponse.ErrorMessage = aCall.DetailedUnknown
                                     ? QStringLiteral("Unknown error ") + ErrorMessage(error)
                                     : QStringLiteral("Unknown error");
        // ErrorsOnly still reports the caught error; only None silences it.
        if (aCall.Log != CallLog::None)
            ReportCaughtError(
                QStringLiteral("Při komunikaci se serverovou aplikací došlo k chybě: "), error);
        return false;
    }
}

JsonValue TClientRequest::ReadAnswer(const QString& aAnswer, TResponseStatus& aResponse,
                                     StatusReader aReader, AnswerLog aLog) const {
    // The transport's redacted copy is preferred. When ReadAnswer runs outside Run, fLoggedAnswer
    // is empty, so the secrets are redacted from the text itself.
    if (aLog.Answer && !fLoggedAnswer.isEmpty())
        Log(u"Zpracovávám odpověď: ", QByteArrayView(fLoggedAnswer));
    else if (aLog.Answer)
        Log(u"Zpracovávám odpověď: ", RedactSecrets(aAnswer));
    QString parseError;
    auto answer = JsonValue::parse(aAnswer, &parseError);
    // Text that is not JSON, or JSON that is not an object, throws JsonError; inside Run that ends
    // as "Unknown error".
    if (!answer)
        throw JsonError(QStringLiteral("Odpověď serverové aplikace není JSON: ") + parseError);
    if (!answer->isObject())
        throw JsonError(QStringLiteral("Odpověď serverové aplikace není objekt JSON"));

    const JsonValue* status = answer->find(u"status");
    // Status is true only for the literal true, or with LiteralOrString also for the string
    // "true". A missing status, "1" or "True" give false.
    aResponse.Status = status && (json::IsTrueLiteral(*status) ||
                                  (aReader == StatusReader::LiteralOrString && status->isString() &&
                                   status->text() == u"true"));
    if (aLog.Status)
        Log(status ? QStringLiteral("Vrácený status: ") + status->toJson()
                   : QStringLiteral("Nebyl vrácen žádný status"));

    // The mere presence of error_code sets Error, whatever the status. Code text that is not an
    // integer gives 0, so "E12" gives 0. Once a code is present, error_message must be present
    // too, or Required throws.
    if (const JsonValue* code = answer->find(u"error_code")) {
        aResponse.Error = true;
        const QString codeText = code->text();
        aResponse.ErrorCode = GetStrIsInt(codeText) ? StrToInt(codeText) : 0;
        aResponse.ErrorMessage = json::Required(*answer, u"error_message").text();
        if (aLog.Errors) {
            Log(QStringLiteral("Vrácen chybový kód: ") + codeText);
            Log(QStringLiteral("Vrácena chybová zpráva: ") + aResponse.ErrorMessage);
        }
    }
    return std::move(*answer);
}

std::span<const JsonValue> TClientRequest::Elements(const JsonValue& aArray) {
    if (!aArray.isArray())
        throw JsonError(QStringLiteral("Očekáváno pole JSON: ") + json::Excerpt(aArray));
    // Throws for any non-array, including a missing-looking null, with an excerpt of the value in
    // the message.
    return aArray.elements();
}
