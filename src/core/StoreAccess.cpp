/*
 * Probes whether the settings file and the machine store can be written. It turns the result into
 * one start-up warning that names only the files that cannot be written.
 */
#include "core/StoreAccess.h"

#include "core/LocalSettings.h"
#include "platform/MachineStore.h"
#include "platform/StorePlaces.h"

TStoreAccess CheckStoreAccess() {
    TStoreAccess access;
    access.SettingsFile = SettingsFilePath();
    access.Settings = CanWriteFile(access.SettingsFile);
    access.MachineStore = MachineStorePath();
    access.Registration = CanWriteFile(access.MachineStore);
    return access;
}

QString StoreAccessWarning(const TStoreAccess& aAccess) {
    QString lost;
    // Both failures are tested first, so that one message names both paths instead of only the
    // first.
    if (!aAccess.Registration && !aAccess.Settings)
        lost = QStringLiteral("svou registraci ani nastavení: do souborů %1 a %2 nelze zapisovat.")
                   .arg(aAccess.MachineStore, aAccess.SettingsFile);
    else if (!aAccess.Registration)
        lost = QStringLiteral("svou registraci: do souboru %1 nelze zapisovat.")
                   .arg(aAccess.MachineStore);
    else if (!aAccess.Settings)
        lost = QStringLiteral("své nastavení: do souboru %1 nelze zapisovat.")
                   .arg(aAccess.SettingsFile);
    else
        return {};
    // Each branch supplies only the middle of the sentence; the shared start and end are added
    // here.
    return QStringLiteral("Terminál si nemůže uchovat ") + lost +
           QStringLiteral(" Po restartu bude zapomenuto. Požádejte správce o oprávnění k zápisu.");
}
