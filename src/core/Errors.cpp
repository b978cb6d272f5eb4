/*
 * Gives log lines an exception's class name and message; those not derived from TavernicaError
 * read as "Exception" with what().
 */
#include "core/Errors.h"

QString ErrorClassName(const std::exception& error) {
    if (const auto* own = dynamic_cast<const TavernicaError*>(&error))
        return own->className();
    return QStringLiteral("Exception");
}

QString ErrorMessage(const std::exception& error) {
    if (const auto* own = dynamic_cast<const TavernicaError*>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}
