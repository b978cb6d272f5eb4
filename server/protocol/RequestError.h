#pragma once

#include "data/JsonValue.h"
#include "protocol/ErrorCodes.h"

#include <QString>
#include <stdexcept>

// A refusal: the request is answered with "status" false, this code and this Czech message,
// and nothing it did is kept. Members of aDetails follow the message (a stale desk's
// current content, so that the sender need not ask for it).
class RequestError : public std::runtime_error {
public:
    RequestError(ErrorCode code, const QString& message, JsonValue aDetails = {})
        : std::runtime_error(message.toStdString()), fCode(code), fMessage(message),
          fDetails(std::move(aDetails)) {}
    ErrorCode code() const { return fCode; }
    const QString& message() const { return fMessage; }
    const JsonValue& details() const { return fDetails; }

private:
    ErrorCode fCode;
    QString fMessage;
    JsonValue fDetails;
};
