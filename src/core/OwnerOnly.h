#pragma once

#include <QString>

// The terminal's own files name users, tables and sums: on a shared machine they are the
// terminal's user's only.

// The folder, made when missing, set to 0700; false when either cannot be done.
bool OwnerOnlyFolder(const QString& aPath);
// The file, made empty when missing, set to 0600; false when either cannot be done.
bool OwnerOnlyFile(const QString& aPath);
