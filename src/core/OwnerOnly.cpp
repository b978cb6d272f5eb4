/*
 * Creates a folder, or an empty file, when it is missing and limits it to its owner through Qt's
 * permission calls.
 */
#include "core/OwnerOnly.h"

#include <QDir>
#include <QFile>

bool OwnerOnlyFolder(const QString& aPath) {
    return QDir().mkpath(aPath) &&
           QFile::setPermissions(aPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool OwnerOnlyFile(const QString& aPath) {
    QFile file(aPath);
    // An existing file is neither opened nor truncated; only its permissions change.
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}
