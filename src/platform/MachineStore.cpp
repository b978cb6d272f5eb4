/*
 * Reads and writes named values in one section of the machine store. The store's path is chosen
 * anew on each call, and the file is opened with owner-only access.
 */
#include "platform/MachineStore.h"

#include "platform/ProfileFile.h"
#include "platform/StorePlaces.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr QStringView kSection = u"Tavernica";

ProfileFile store(const QString& path) {
    return ProfileFile(path, ProfileFile::Access::OwnerOnly);
}

} // namespace

QString MachineStorePath() {
    return ChooseMachineStore(TStorePlaces::FromSystem(), CanWriteFile);
}

QString ReadMachineValue(const QString& aName) {
    return store(MachineStorePath()).ReadString(kSection, aName, QString());
}

bool WriteMachineValue(const QString& aName, const QString& aValue) {
    const ProfileFile file = store(MachineStorePath());
    // The store's folder may not exist before the first write, so it is created first. If mkpath
    // fails, the function returns false and the file is never touched.
    return QDir().mkpath(QFileInfo(file.Path()).absolutePath()) &&
           file.WriteString(kSection, aName, aValue);
}
