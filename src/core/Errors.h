#pragma once

#include <QString>
#include <stdexcept>

// Failures are exceptions caught at the boundary of each operation; the
// boundary logs the class name and the message.
class TavernicaError : public std::runtime_error {
public:
    explicit TavernicaError(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message) {}
    const QString& message() const { return fMessage; }
    virtual QString className() const { return QStringLiteral("Exception"); }

private:
    QString fMessage;
};

// A text that does not convert to the number, date or colour asked for.
class ConvertError : public TavernicaError {
public:
    using TavernicaError::TavernicaError;
    QString className() const override { return QStringLiteral("EConvertError"); }
};

// A JSON value of the wrong shape or a required key that is missing.
class JsonError : public TavernicaError {
public:
    using TavernicaError::TavernicaError;
    QString className() const override { return QStringLiteral("EJSONException"); }
};

// The class name and message of any exception, for log lines.
QString ErrorClassName(const std::exception& error);
QString ErrorMessage(const std::exception& error);
