#pragma once

#include "protocol/ErrorCodes.h"

#include <QString>
#include <stdexcept>

// A refusal: the request is answered with "status" false, this code and this Czech message,
// and nothing it did is kept.
class RequestError : public std::runtime_error {
public:
    RequestError(ErrorCode code, const QString& message)
        : std::runtime_error(message.toStdString()), fCode(code), fMessage(message) {}
    ErrorCode code() const { return fCode; }
    const QString& message() const { return fMessage; }

private:
    ErrorCode fCode;
    QString fMessage;
};
