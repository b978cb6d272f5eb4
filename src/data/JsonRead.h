#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "data/JsonValue.h"

#include <exception>
#include <functional>

class TData;

// The reading contract shared by every record: pairs visited in document order,
// exact keys, later duplicates win, values taken as their text.
namespace json {

using PairVisitor = std::function<void(QStringView key, const JsonValue& value)>;
using ErrorReport = std::function<void(const std::exception& error)>;

// Visits every pair of an object; throws JsonError when the value is not an object.
void ForEachPair(const JsonValue& object, const PairVisitor& visit);

// What a failed walk does: the error goes to onError, the record is cleared.
void ReadFailed(TData& record, const std::exception& error, const ErrorReport& onError);

// Runs the walk for a record. Any error clears the record (ClearData), is handed to
// onError (the record's log words) and gives false.
bool ReadPairs(TData& record, const JsonValue& object, const PairVisitor& visit,
               const ErrorReport& onError = {});

// The start of a value's JSON text for an error message, secret values hidden.
QString Excerpt(const JsonValue& value);

// A nested object, or JsonError.
const JsonValue& Object(const JsonValue& value);
// A required key, or JsonError.
const JsonValue& Required(const JsonValue& object, QStringView key);

int Int(const JsonValue& value);                     // strict: throws ConvertError
void IntIfValid(const JsonValue& value, int& field); // only when the text passes GetStrIsInt
Extended Float(const JsonValue& value);              // regional decimal: throws ConvertError
// Only when the text passes GetStrIsFloat; then regional (a text that passes the test
// but does not convert throws).
void FloatIfValid(const JsonValue& value, Extended& field);
TDateTime DateTime(const JsonValue& value); // ISOStrToDateTime of the text

bool IsTrueLiteral(const JsonValue& value); // the JSON literal true
bool IsOneOrTrue(const JsonValue& value);   // the text "1" or the literal true

// Sets a text field (a ShortString) to the value's text() without copying the
// characters of a string or number first.
template <class Field> void SetText(Field& field, const JsonValue& value) {
    QString space;
    field = value.textView(space);
}

} // namespace json
