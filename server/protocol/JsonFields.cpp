/*
 * Reads typed values out of one request object. On any missing or unconvertible value it refuses
 * the request with InvalidValue and a message naming the key, plus the object's place when one is
 * given. Required readers go through required and then scalar; optional ones give the fallback for
 * an absent key, and text also for a null. Texts are refused when they hold a NUL, and stored
 * texts also when the code page cannot carry them. Numbers pass through ParseDecimalInteger or
 * TryStrToFloat, with range checks added on top.
 */
#include "protocol/JsonFields.h"

#include "ServerLog.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/Regional.h"
#include "model/StoredText.h"
#include "protocol/RequestError.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

// RequireObject runs in the initializer, so a non-object is refused with MalformedRequest before
// any key is read. fObject refers to the caller's value, which must outlive this reader.
JsonFields::JsonFields(const JsonValue& aObject, QString aWhere)
    : fObject(RequireObject(aObject, aWhere)), fWhere(std::move(aWhere)) {}

void JsonFields::refuse(QStringView key, const QString& problem) const {
    // Keys of a few requests are the peer's own text.
    QString message = u"Neplatný požadavek: hodnota \""_s + LogSafe(key) + u"\" "_s + problem;
    if (!fWhere.isEmpty())
        message += u" ("_s + fWhere + u')';
    throw RequestError(ErrorCode::InvalidValue, message);
}

const JsonValue& JsonFields::required(QStringView key) const {
    const JsonValue* value = fObject.find(key);
    if (!value)
        refuse(key, u"chybí"_s);
    return *value;
}

const JsonValue& JsonFields::scalar(QStringView key, const JsonValue& value) const {
    // A null counts as not scalar, so a required key sent as null is refused rather than read as
    // empty text.
    if (value.isArray() || value.isObject() || value.isNull())
        refuse(key, u"není jednoduchá hodnota"_s);
    return value;
}

bool ParseDecimalInteger(QStringView text, int& result) {
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    // At most 10 digits after the sign, so magnitude fits in qint64 before the int check; for
    // example "-" and "" fail, and "12345678901" fails on its length.
    if (i == text.size() || text.size() - i > 10)
        return false;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
    }
    const qint64 value = text.startsWith(u'-') ? -magnitude : magnitude;
    // For example "-2147483648" passes and "2147483648" fails here.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    result = static_cast<int>(value);
    return true;
}

int JsonFields::toInteger(QStringView key, const JsonValue& value) const {
    int result = 0;
    // Numbers must be plain digits as well, so 1.5 is refused; booleans, nulls, arrays and objects
    // fail by kind.
    if (!(value.isNumber() || value.isString()) || !ParseDecimalInteger(value.text(), result))
        refuse(key, u"není celé číslo"_s);
    return result;
}

Extended JsonFields::toDecimal(QStringView key, const JsonValue& value) const {
    // A string is taken as written in the regional form, for example "2,5" with a comma separator;
    // a number 2.5 is rewritten into that form below.
    QString text = value.text();
    // A JSON number is written with a point whatever the regional separator.
    if (value.isNumber())
        text.replace(u'.', Regional().decimalSeparator);
    Extended result = 0;
    // Stored as a double: a value finite only in the wider type would be stored as Inf.
    if (!(value.isNumber() || value.isString()) || !TryStrToFloat(text, result) ||
        !std::isfinite(static_cast<double>(result)))
        refuse(key, u"není číslo"_s);
    return result;
}

// Both bounds are inclusive; the message shows the bound in the regional decimal form.
Extended JsonFields::inRange(QStringView key, Extended value, Extended aMin, Extended aMax) const {
    if (value < aMin)
        refuse(key, u"je menší než "_s + FloatToStr(aMin));
    if (value > aMax)
        refuse(key, u"je větší než "_s + FloatToStr(aMax));
    return value;
}

QString JsonFields::text(QStringView key) const {
    return withoutNul(key, scalar(key, required(key)).text());
}

QString JsonFields::text(QStringView key, const QString& fallback) const {
    const JsonValue* value = fObject.find(key);
    // An absent key and a JSON null both give the fallback; an array or object is still refused.
    if (!value || value->isNull())
        return fallback;
    return withoutNul(key, scalar(key, *value).text());
}

// A NUL would end the text early in a terminal's fixed fields and in C strings on the way.
QString JsonFields::withoutNul(QStringView key, QString value) const {
    if (value.contains(QChar(0)))
        refuse(key, u"obsahuje znak NUL"_s);
    return value;
}

namespace {

QString cut(const QString& text, int capacity) {
    return capacity < 0 ? text : text.left(capacity);
}

} // namespace

QString JsonFields::storedText(QStringView key, int capacity) const {
    // The code page check runs on the whole text before it is cut, so a bad character past the
    // capacity still causes a refusal.
    const QString value = text(key);
    if (const QString problem = CodePageProblem(value); !problem.isEmpty())
        refuse(key, problem);
    return cut(value, capacity);
}

QString JsonFields::storedText(QStringView key, const QString& fallback, int capacity) const {
    const QString value = text(key, fallback);
    if (const QString problem = CodePageProblem(value); !problem.isEmpty())
        refuse(key, problem);
    return cut(value, capacity);
}

int JsonFields::integer(QStringView key) const {
    return toInteger(key, required(key));
}

int JsonFields::integer(QStringView key, int fallback) const {
    const JsonValue* value = fObject.find(key);
    // Unlike text, a null here does not give the fallback: it fails in toInteger as not an
    // integer.
    return value ? toInteger(key, *value) : fallback;
}

Extended JsonFields::decimal(QStringView key) const {
    return toDecimal(key, required(key));
}

Extended JsonFields::decimal(QStringView key, Extended fallback) const {
    const JsonValue* value = fObject.find(key);
    return value ? toDecimal(key, *value) : fallback;
}

Extended JsonFields::decimalIn(QStringView key, Extended aMin, Extended aMax) const {
    return inRange(key, decimal(key), aMin, aMax);
}

Extended JsonFields::decimalIn(QStringView key, Extended fallback, Extended aMin,
                               Extended aMax) const {
    return inRange(key, decimal(key, fallback), aMin, aMax);
}

// Accepts true/false, or a value whose text is "1" or "0", so both the number 1 and the string "1"
// give true.
bool JsonFields::flag(QStringView key, bool fallback) const {
    const JsonValue* value = fObject.find(key);
    if (!value)
        return fallback;
    if (value->isTrue() || value->text() == u"1")
        return true;
    if (value->kind() == JsonValue::Kind::False || value->text() == u"0")
        return false;
    refuse(key, u"není 1 ani 0"_s);
}

TDateTime JsonFields::dateTime(QStringView key, TDateTime fallback) const {
    const JsonValue* value = fObject.find(key);
    if (!value)
        return fallback;
    try {
        // Only ConvertError becomes a refusal. An absent key gives the fallback, and a null is
        // refused by scalar.
        return ISOStrToDateTime(scalar(key, *value).text());
    } catch (const ConvertError&) {
        refuse(key, u"není datum a čas"_s);
    }
}

const JsonValue& JsonFields::array(QStringView key) const {
    const JsonValue& value = required(key);
    if (!value.isArray())
        refuse(key, u"není pole"_s);
    return value;
}

const JsonValue& RequireObject(const JsonValue& value, const QString& where) {
    if (!value.isObject())
        throw RequestError(ErrorCode::MalformedRequest,
                           where.isEmpty()
                               ? u"Neplatný požadavek: očekáván objekt JSON"_s
                               : u"Neplatný požadavek: "_s + where + u" není objekt JSON"_s);
    return value;
}
