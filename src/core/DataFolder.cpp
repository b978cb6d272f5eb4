/*
 * Finds the per-user data folder named by the AppDir setting and moves an older machine-wide
 * folder's content into it. GetDataFolder copies the old folder, then renames it to the backup
 * name; a later start that finds all three folders deletes the old one. CreateDataFolder adds the
 * owner-only creation. PrepareDataFolder turns any thrown error into a log line, an error box and
 * a false result. Every failing folder step throws TavernicaError through require.
 */
#include "core/DataFolder.h"

#include "core/Errors.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/OwnerOnly.h"
#include "core/SupportLibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QString programDataFolder() {
    const QString folder = qEnvironmentVariable("PROGRAMDATA");
    // An unset or empty PROGRAMDATA falls back to /var/lib/tavernica.
    return folder.isEmpty() ? QStringLiteral("/var/lib/tavernica") : folder;
}

bool exists(const QString& path) {
    // True only for an existing directory, so a plain file of that name counts as absent.
    return QFileInfo(path).isDir();
}

void require(bool done, const QString& what, const QString& path) {
    if (!done)
        throw TavernicaError(QStringLiteral("%1 %2 se nezdařilo").arg(what, path));
}

void copyContent(const QString& from, const QString& to) {
    const QDir source(from);
    const QDir target(to);
    const auto entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString destination = target.filePath(entry.fileName());
        // A symbolic link, even to a folder, is handed to QFile::copy instead of being walked, so
        // the recursion only enters real subfolders.
        if (entry.isDir() && !entry.isSymLink()) {
            // mkdir fails on a name that already exists in the target, which then throws.
            require(target.mkdir(entry.fileName()), QStringLiteral("Vytvoření složky"),
                    destination);
            copyContent(entry.filePath(), destination);
        } else {
            // QFile::copy does not overwrite, so a file name already present in the target throws.
            require(QFile::copy(entry.filePath(), destination), QStringLiteral("Kopírování do"),
                    destination);
        }
    }
}

} // namespace

QString GetDataFolder() {
    const QString root = programDataFolder();
    const QString previous = root + u"/Tavernica";
    const QString backup = root + u"/Tavernica.Backup";
    const QString data = QDir::cleanPath(GetLocalSetingText(QStringLiteral("AppDir")));

    // Old, new and backup folders all present means an earlier start copied but could not rename,
    // so only the deletion is left to do.
    if (exists(previous) && exists(data) && exists(backup))
        require(QDir(previous).removeRecursively(), QStringLiteral("Smazání složky"), previous);

    // Copying happens only while the new folder is missing; once it exists, the old folder is left
    // for the deletion above.
    if (exists(previous) && !exists(data)) {
        require(QDir().mkpath(data), QStringLiteral("Vytvoření složky"), data);
        copyContent(previous, data);
        // Never over an existing backup: the next start then deletes the previous folder.
        require(!QFileInfo::exists(backup) && QDir().rename(previous, backup),
                QStringLiteral("Přesun složky"), previous);
        Log(QStringLiteral("Databáze byla úspěšně přenesena do nové verze."));
    }
    return data;
}

QString CreateDataFolder() {
    const QString data = GetDataFolder();
    require(OwnerOnlyFolder(data), QStringLiteral("Vytvoření složky"), data);
    return data;
}

bool PrepareDataFolder() {
    try {
        CreateDataFolder();
        return true;
    } catch (const std::exception& error) {
        Log(error);
        Chyba(ErrorMessage(error));
        return false;
    }
}
