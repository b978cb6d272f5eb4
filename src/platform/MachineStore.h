#pragma once

#include <QString>

// The machine-wide values of the terminal (its server credentials and installation key),
// kept in an INI file readable by its owner only: $TAVERNICA_MACHINE_STORE; else
// /var/lib/tavernica/machine.ini when this user may write it; else a file of the user's own
// under $XDG_CONFIG_HOME/tavernica (~/.config/tavernica).
QString MachineStorePath();

// Empty text when the store or the value does not exist.
QString ReadMachineValue(const QString& aName);

// False when the value could not be written (no rights to the store or its folder).
bool WriteMachineValue(const QString& aName, const QString& aValue);
