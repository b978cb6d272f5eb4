/*
 * Finds files shipped with the program, preferring the working folder over the installed share
 * folder. The two-argument and report-template forms only fill in the share folder and the
 * subfolder.
 */
#include "core/SharedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString InstalledShareFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/tavernica"));
}

QString SharedFile(const QString& aSubfolder, const QString& aName, const QString& aShareFolder) {
    const QString local = QDir::current().filePath(aName);
    if (QFileInfo::exists(local))
        return local;
    // Checked only when the working folder lacks the file, so a copy there shadows the installed
    // one.
    const QString installed =
        aShareFolder + QLatin1Char('/') + aSubfolder + QLatin1Char('/') + aName;
    if (QFileInfo::exists(installed))
        return installed;
    return local;
}

QString SharedFile(const QString& aSubfolder, const QString& aName) {
    return SharedFile(aSubfolder, aName, InstalledShareFolder());
}

QString ReportTemplateFile(const QString& aName) {
    return SharedFile(QStringLiteral("reports"), aName);
}
