#pragma once

#include <QString>

// Whether the terminal can keep what it is told: its settings and, in the machine store,
// its registration with the server. Without either, a restart forgets it.
struct TStoreAccess {
    QString SettingsFile;
    bool Settings = true;
    QString MachineStore;
    bool Registration = true;
};

TStoreAccess CheckStoreAccess();

// The one message the start-up shows when something cannot be kept; empty when all can.
QString StoreAccessWarning(const TStoreAccess& aAccess);
