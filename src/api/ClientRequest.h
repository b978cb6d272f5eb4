#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "data/Data.h"
#include "data/JsonValue.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>

// What every answer carries, before and after the call's own fields.
struct TResponseStatus {
    bool Status = false;
    bool Error = false;
    int ErrorCode = 0;
    QString ErrorMessage;

    void ClearStatus();
};

// The shape every request class shares: the envelope, how values are written, how an
// exchange is run and how an answer is judged.
class TClientRequest {
public:
    virtual ~TClientRequest() = default;

protected:
    enum class KeyOrder {
        Standard,  // api_login, api_app_key, device_id, method, hash, application_type, app_ver
        UsersList, // api_login, api_app_key, device_id, application_type, app_ver, hash, method
        NoVersion, // api_login, api_app_key, device_id, application_type, method, hash
    };
    // Which lines a call writes of its own.
    enum class CallLog { Full, ErrorsOnly, None };
    enum class StatusReader {
        Literal,        // only the JSON literal true
        LiteralOrString // also the string "true"
    };
    struct AnswerLog {
        bool Answer = false; // "Zpracovávám odpověď: "
        bool Status = false; // "Vrácený status: "
        bool Errors = false; // "Vrácen chybový kód: ", "Vrácena chybová zpráva: "
    };

    static JsonValue Envelope(const QString& aMethod, KeyOrder aOrder = KeyOrder::Standard,
                              const QString& aApplicationType = QStringLiteral("bar"));

    // Values are JSON strings: integers as digits, flags as "1"/"0", decimals in the
    // regional form, date-times as ISO text.
    static JsonValue IntValue(int aValue);
    static JsonValue FlagValue(bool aValue);
    static JsonValue DecimalValue(Extended aValue);
    static JsonValue DateTimeValue(TDateTime aValue);

    // The request's text in the system code page: escaped as JSON requires, characters
    // outside the code page turned into "?".
    static QByteArray RequestText(const JsonValue& aRequest);

    // One exchange; the answer's bytes in the system code page. False when no exchange
    // took place.
    static bool Send(const QByteArray& aRequestText, QByteArray& aAnswer);

    // Steps shared by the execute functions: log, build, call, read. An error on the way
    // marks the response "Unknown error" and gives false.
    struct Call {
        CallLog Log = CallLog::None;
        QString Preparing;            // the "Příprava volání ..." line
        bool DetailedUnknown = false; // "Unknown error " + the error's message
        std::function<QByteArray()> Build;
        std::function<void(const QString&)> Read;
    };
    bool Run(TResponseStatus& aResponse, const Call& aCall);

    // Parses an answer that must be a JSON object, and fills status and error fields.
    // Its "Zpracovávám odpověď" line repeats the answer as the transport logged it (code page,
    // secrets hidden) while Run reads it, instead of hiding the secrets of the text anew.
    JsonValue ReadAnswer(const QString& aAnswer, TResponseStatus& aResponse, StatusReader aReader,
                         AnswerLog aLog) const;

    // The elements of a value that must be an array, or JsonError.
    static std::span<const JsonValue> Elements(const JsonValue& aArray);

    // A new record for every element, keeping those whose reading accepts them.
    template <class T> static TOwningList<T> ReadList(const JsonValue& aArray) {
        TOwningList<T> list;
        for (const JsonValue& element : Elements(aArray)) {
            auto record = std::make_unique<T>();
            if (record->Assign(element))
                list.push_back(std::move(record));
        }
        return list;
    }

private:
    // The answer being read, as the transport logged it; empty outside Run.
    QByteArray fLoggedAnswer;
};
