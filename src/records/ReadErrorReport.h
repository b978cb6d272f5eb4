#pragma once

#include "data/JsonValue.h"

#include <QString>
#include <exception>

// The usual report of a record that failed to read its JSON: the error log gets the
// error, the operation log the headline with the error text and then the JSON text
// (secret values hidden, as in every log).
// Never throws: a failing log must not hide the reading failure.
void ReportReadError(const std::exception& aError, const QString& aHeadline,
                     const JsonValue& aJsonValue);
