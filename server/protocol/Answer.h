#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "data/JsonValue.h"
#include "protocol/ErrorCodes.h"

#include <QByteArray>

// Building answers: "status" first, decimals as strings in the client's decimal text form,
// the whole text in the terminal's code page.
namespace answer {

JsonValue Ok();
JsonValue Refusal(ErrorCode code, const QString& message);

JsonValue Integer(qint64 value);
JsonValue Decimal(Extended value);
JsonValue Flag(bool value);        // "1" or "0"
JsonValue Moment(TDateTime value); // the ISO date-time text; empty text for no date

QByteArray Encode(const JsonValue& answer);

} // namespace answer
