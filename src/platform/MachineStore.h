#pragma once

#include <QString>

// The machine-wide values of the terminal (its server credentials and installation key),
// kept in an INI file readable by its owner only: $TAVERNICA_MACHINE_STORE, by default
// /var/lib/tavernica/machine.ini.
QString MachineStorePath();

// Empty text when the store or the value does not exist.
QString ReadMachineValue(const QString& aName);

// A value that cannot be written (no rights to the store's folder) is dropped silently.
void WriteMachineValue(const QString& aName, const QString& aValue);
