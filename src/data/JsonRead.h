#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "data/JsonValue.h"

#include <cstring>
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

// Whether a member's key is that name; inline, as a reader tries each key on many names.
template <size_t N> bool KeyIs(QStringView key, const char16_t (&name)[N]) {
    return static_cast<size_t>(key.size()) == N - 1 &&
           std::memcmp(key.utf16(), name, (N - 1) * sizeof(char16_t)) == 0;
}

// Sets a text field (a ShortString) to the value's text() without copying the
// characters of a string or number first.
template <class Field> void SetText(Field& field, const JsonValue& value) {
    QString space;
    field = value.textView(space);
}

} // namespace json
