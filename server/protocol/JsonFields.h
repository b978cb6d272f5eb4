#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "data/JsonValue.h"

#include <QString>

// Reads the values of one object of a request. Every reader refuses the request
// (RequestError, InvalidValue) naming the key when a value is missing or does not convert.
// Integers come as numbers or decimal digit strings, decimals in the client's decimal text
// form (a JSON number with a point is accepted too) and must be finite as the double they
// are stored as, flags as "1"/"0" or true/false.
class JsonFields {
public:
    // aWhere names the object in messages, e.g. "položka 2"; empty for the request itself.
    explicit JsonFields(const JsonValue& aObject, QString aWhere = {});

    bool has(QStringView key) const { return fObject.contains(key); }
    const JsonValue* find(QStringView key) const { return fObject.find(key); }

    QString text(QStringView key) const;
    QString text(QStringView key, const QString& fallback) const;
    // A name or note the server keeps: refused when Windows-1250 cannot carry one of its
    // characters; cut at aCapacity characters when one is given.
    QString storedText(QStringView key, int capacity = -1) const;
    QString storedText(QStringView key, const QString& fallback, int capacity = -1) const;
    int integer(QStringView key) const;
    int integer(QStringView key, int fallback) const;
    Extended decimal(QStringView key) const;
    Extended decimal(QStringView key, Extended fallback) const;
    // A decimal refused outside [aMin, aMax].
    Extended decimalIn(QStringView key, Extended aMin, Extended aMax) const;
    Extended decimalIn(QStringView key, Extended fallback, Extended aMin, Extended aMax) const;
    bool flag(QStringView key, bool fallback = false) const;
    TDateTime dateTime(QStringView key, TDateTime fallback) const;
    const JsonValue& array(QStringView key) const;

    [[noreturn]] void refuse(QStringView key, const QString& problem) const;

private:
    const JsonValue& required(QStringView key) const;
    const JsonValue& scalar(QStringView key, const JsonValue& value) const;
    QString withoutNul(QStringView key, QString value) const;
    int toInteger(QStringView key, const JsonValue& value) const;
    Extended toDecimal(QStringView key, const JsonValue& value) const;
    Extended inRange(QStringView key, Extended value, Extended aMin, Extended aMax) const;

    const JsonValue& fObject;
    QString fWhere;
};

// Plain decimal digits with an optional minus, within int: no hexadecimal, no sign "+",
// no exponent or fraction.
bool ParseDecimalInteger(QStringView text, int& result);

// The object, or a refusal saying what was expected.
const JsonValue& RequireObject(const JsonValue& value, const QString& where);
