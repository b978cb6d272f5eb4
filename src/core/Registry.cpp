/*
 * Passes machine-wide values to and from the machine store; a failed write is only logged, with
 * the store's path.
 */
#include "core/Registry.h"

#include "core/Log.h"
#include "platform/MachineStore.h"

QString LoadRegistry(const QString& aName) {
    return ReadMachineValue(aName);
}

void SaveRegistry(const QString& aName, const QString& aValue) {
    if (!WriteMachineValue(aName, aValue))
        Log(QStringLiteral("Hodnotu %1 se nepodařilo uložit do %2").arg(aName, MachineStorePath()));
}
