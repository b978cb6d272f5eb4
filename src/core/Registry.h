#pragma once

#include <QString>

// The three machine-wide values: ApiLogin, ApiKey and ApplicationKey.

// Empty text when the value does not exist.
QString LoadRegistry(const QString& aName);

// Writes nothing, without an error, when the machine-wide store cannot be written; the
// operation log tells.
void SaveRegistry(const QString& aName, const QString& aValue);
