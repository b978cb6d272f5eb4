#pragma once

#include <QString>
#include <exception>

// Logs a print failure: the context and the error text to the operation log,
// the error to the error log. Never throws: a print failure must not become
// another one.
void LogPrintError(const QString& aContext, const std::exception& aError);

// The Boolean as the print logs write it: -1 for true, 0 for false.
QString PrintResultText(bool aResult);
