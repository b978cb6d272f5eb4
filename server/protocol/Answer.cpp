/*
 * Builds the JSON values of answers: a success or refusal object whose first member is "status",
 * and scalar values in the text forms the client reads. The finished answer is encoded with
 * cp1250::encode.
 */
#include "protocol/Answer.h"

#include "core/DateText.h"
#include "platform/Cp1250.h"

using namespace Qt::Literals::StringLiterals;

namespace answer {

JsonValue Ok() {
    JsonValue result = JsonValue::object();
    result.add(u"status"_s, JsonValue::boolean(true));
    return result;
}

JsonValue Refusal(ErrorCode code, const QString& message) {
    JsonValue result = JsonValue::object();
    result.add(u"status"_s, JsonValue::boolean(false));
    result.add(u"error_code"_s, QString::number(static_cast<int>(code)));
    result.add(u"error_message"_s, message);
    return result;
}

JsonValue Integer(qint64 value) {
    return JsonValue::number(QString::number(value));
}

JsonValue Decimal(Extended value) {
    return JsonValue::string(FloatToStr(value));
}

JsonValue Flag(bool value) {
    return JsonValue::string(BooleanToStrInt(value));
}

JsonValue Moment(TDateTime value) {
    // A zero TDateTime stands for no date and gives empty text instead of the date that zero would
    // convert to.
    return JsonValue::string(value == 0 ? QString() : DateTimeToISOStr(value));
}

QByteArray Encode(const JsonValue& answer) {
    return cp1250::encode(answer.toJson());
}

} // namespace answer
