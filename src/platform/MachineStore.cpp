#include "platform/MachineStore.h"

#include "platform/ProfileFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr QStringView kSection = u"Tavernica";

ProfileFile store() {
    return ProfileFile(MachineStorePath(), ProfileFile::Access::OwnerOnly);
}

} // namespace

QString MachineStorePath() {
    const QString path = qEnvironmentVariable("TAVERNICA_MACHINE_STORE");
    return path.isEmpty() ? QStringLiteral("/var/lib/tavernica/machine.ini") : path;
}

QString ReadMachineValue(const QString& aName) {
    return store().ReadString(kSection, aName, QString());
}

void WriteMachineValue(const QString& aName, const QString& aValue) {
    const ProfileFile file = store();
    if (QDir().mkpath(QFileInfo(file.Path()).absolutePath()))
        file.WriteString(kSection, aName, aValue);
}
