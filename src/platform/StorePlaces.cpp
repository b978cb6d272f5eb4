/*
 * Decides where the settings file and the machine store live, from environment variables and fixed
 * paths, and tests writability with access(2). FromSystem gathers the candidate places. The Choose
 * functions receive those places and a writability test as arguments, so either can be given other
 * places or another test.
 */
#include "platform/StorePlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

bool CanWriteFolder(const QString& aFolder) {
    // Creating or renaming a file inside a folder needs both write and search rights on that
    // folder.
    return ::access(QFile::encodeName(aFolder).constData(), W_OK | X_OK) == 0;
}

QString UserConfigFolder(const TStorePlaces& aPlaces) {
    return QDir(aPlaces.ConfigHome).filePath(QStringLiteral("tavernica"));
}

} // namespace

TStorePlaces TStorePlaces::FromSystem() {
    TStorePlaces places;
    places.TavernicaHome = qEnvironmentVariable("TAVERNICA_HOME");
    places.MachineStore = qEnvironmentVariable("TAVERNICA_MACHINE_STORE");
    places.ConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative path in the XDG variable is ignored, as the XDG rules for it say.
    if (places.ConfigHome.isEmpty() || QDir::isRelativePath(places.ConfigHome))
        places.ConfigHome = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral(".config"));
    places.ProgramFolder =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    places.SystemStore = QStringLiteral("/var/lib/tavernica/machine.ini");
    return places;
}

// Files are replaced through a temporary file and a rename: the folder must be writable
// too, not only the file.
bool CanWriteFile(const QString& aFile) {
    const QFileInfo file(aFile);
    if (file.exists())
        return file.isFile() && ::access(QFile::encodeName(aFile).constData(), W_OK) == 0 &&
               CanWriteFolder(file.absolutePath());
    QString folder = file.absolutePath();
    // For a file that does not exist yet, the loop climbs to the nearest existing ancestor,
    // because mkpath would create the missing folders under it. For /var/lib/x/machine.ini without
    // /var/lib/x, /var/lib is tested. Reaching the root without finding one returns false.
    while (!QFileInfo::exists(folder)) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return false;
        folder = parent;
    }
    return QFileInfo(folder).isDir() && CanWriteFolder(folder);
}

QString ChooseSettingsFile(const TStorePlaces& aPlaces, const TWritableTest& aWritable) {
    const QString name = QStringLiteral("Tavernica.ini");
    // An explicit settings folder is used without any writability test.
    if (!aPlaces.TavernicaHome.isEmpty())
        return QDir(aPlaces.TavernicaHome).filePath(name);
    const QString beside = QDir(aPlaces.ProgramFolder).filePath(name);
    if (!aPlaces.ProgramFolder.isEmpty() && aWritable(beside))
        return beside;
    return QDir(UserConfigFolder(aPlaces)).filePath(name);
}

QString ChooseMachineStore(const TStorePlaces& aPlaces, const TWritableTest& aWritable) {
    if (!aPlaces.MachineStore.isEmpty())
        return aPlaces.MachineStore;
    // The system store is used only when the test passes for it. Otherwise each user gets their
    // own file.
    if (aWritable(aPlaces.SystemStore))
        return aPlaces.SystemStore;
    return QDir(UserConfigFolder(aPlaces)).filePath(QStringLiteral("machine.ini"));
}
