#include "core/Registry.h"

#include "platform/MachineStore.h"

QString LoadRegistry(const QString& aName) {
    return ReadMachineValue(aName);
}

void SaveRegistry(const QString& aName, const QString& aValue) {
    WriteMachineValue(aName, aValue);
}
