#include "data/JsonRead.h"

#include "core/DateText.h"
#include "core/Errors.h"
#include "data/Data.h"

namespace json {

void ForEachPair(const JsonValue& object, const PairVisitor& visit) {
    for (const JsonMember& member : Object(object).members())
        visit(member.key, member.value);
}

bool ReadPairs(TData& record, const JsonValue& object, const PairVisitor& visit,
               const ErrorReport& onError) {
    try {
        ForEachPair(object, visit);
        return true;
    } catch (const std::exception& error) {
        if (onError) {
            try {
                onError(error);
            } catch (...) {
            }
        }
        record.ClearData();
        return false;
    }
}

const JsonValue& Object(const JsonValue& value) {
    if (!value.isObject())
        throw JsonError(QStringLiteral("Očekáván objekt JSON: ") + value.toJson().left(200));
    return value;
}

const JsonValue& Required(const JsonValue& object, QStringView key) {
    const JsonValue* value = Object(object).find(key);
    if (!value)
        throw JsonError(QStringLiteral("Chybí klíč ") + key.toString());
    return *value;
}

int Int(const JsonValue& value) {
    return StrToInt(value.text());
}

void IntIfValid(const JsonValue& value, int& field) {
    const QString text = value.text();
    if (GetStrIsInt(text))
        field = StrToInt(text);
}

Extended Float(const JsonValue& value) {
    return StrToFloat(value.text());
}

void FloatIfValid(const JsonValue& value, Extended& field) {
    const QString text = value.text();
    if (GetStrIsFloat(text))
        field = StrToFloat(text);
}

TDateTime DateTime(const JsonValue& value) {
    return ISOStrToDateTime(value.text());
}

bool IsTrueLiteral(const JsonValue& value) {
    return value.isTrue();
}

bool IsOneOrTrue(const JsonValue& value) {
    return value.isTrue() || ((value.isString() || value.isNumber()) && value.text() == u"1");
}

} // namespace json
