/*
 * Reading helpers for records built on JsonValue. ForEachPair hands each member of an object to a
 * visitor, and ReadPairs wraps that walk so any std::exception clears the record and goes to
 * onError. The converters read a value through its text, turning arrays and objects into JSON text
 * first.
 */
#include "data/JsonRead.h"

#include "core/DateText.h"
#include "core/Errors.h"
#include "core/Log.h"
#include "core/LogRedactor.h"
#include "data/Data.h"

namespace json {

void ForEachPair(const JsonValue& object, const PairVisitor& visit) {
    for (const JsonMember& member : Object(object).members())
        visit(member.key, member.value);
}

void ReadFailed(TData& record, const std::exception& error, const ErrorReport& onError) {
    if (onError) {
        try {
            // An exception from the reporter is caught and only logged, so the record is still
            // cleared below.
            onError(error);
        } catch (...) {
            Log(QStringLiteral("Chybu čtení záznamu se nepodařilo ohlásit"));
        }
    }
    record.ClearData();
}

bool ReadPairs(TData& record, const JsonValue& object, const PairVisitor& visit,
               const ErrorReport& onError) {
    try {
        ForEachPair(object, visit);
        return true;
    } catch (const std::exception& error) {
        ReadFailed(record, error, onError);
        return false;
    }
}

QString Excerpt(const JsonValue& value) {
    // Redaction runs on the whole JSON text; only its first 200 characters are kept.
    return RedactSecrets(value.toJson()).left(200);
}

const JsonValue& Object(const JsonValue& value) {
    if (!value.isObject())
        throw JsonError(QStringLiteral("Očekáván objekt JSON: ") + Excerpt(value));
    return value;
}

const JsonValue& Required(const JsonValue& object, QStringView key) {
    const JsonValue* value = Object(object).find(key);
    if (!value)
        throw JsonError(QStringLiteral("Chybí klíč ") + key.toString());
    return *value;
}

int Int(const JsonValue& value) {
    // space must outlive the view: for an array or object, the view points into the JSON text
    // stored there.
    QString space;
    return StrToInt(value.textView(space));
}

void IntIfValid(const JsonValue& value, int& field) {
    QString space;
    const QStringView text = value.textView(space);
    if (GetStrIsInt(text))
        field = StrToInt(text);
}

Extended Float(const JsonValue& value) {
    QString space;
    return StrToFloat(value.textView(space));
}

void FloatIfValid(const JsonValue& value, Extended& field) {
    QString space;
    const QStringView text = value.textView(space);
    if (GetStrIsFloat(text))
        field = StrToFloat(text);
}

TDateTime DateTime(const JsonValue& value) {
    QString space;
    return ISOStrToDateTime(value.textView(space));
}

bool IsTrueLiteral(const JsonValue& value) {
    return value.isTrue();
}

bool IsOneOrTrue(const JsonValue& value) {
    QString space;
    // The number 1 and the string "1" both pass; 1.0, or "true" as a string, do not.
    return value.isTrue() ||
           ((value.isString() || value.isNumber()) && value.textView(space) == u"1");
}

} // namespace json
