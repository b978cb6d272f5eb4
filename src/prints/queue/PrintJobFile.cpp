/*
 * Keeps one queued job's file on disk, shared by the writer thread and the queue thread under one
 * mutex. Write stores the file at most once and Rewrite stores it again. Remove deletes it and
 * blocks any later store. Store writes a .tmp sibling with owner-only permissions, optionally
 * fsyncs it, renames it over the job's path and then, when syncing, forces the file and its folder
 * to disk through SyncFiles. The fWritten and fRemoved flags decide which of these calls still do
 * anything.
 */
#include "prints/queue/PrintJobFile.h"

#include "core/Log.h"
#include "prints/queue/PrintJob.h"
#include "prints/report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Returns false for an invalid handle as well as for a failed fsync, so callers test a single
// result.
bool SyncHandle(int aHandle) {
    return aHandle >= 0 && ::fsync(aHandle) == 0;
}

} // namespace

void TPrintJobFile::Store(const TPrintJob& aJob, bool aSync) {
    // Written beside and renamed over: a crash leaves the old file or the new one, whole.
    QFile file(fPath + QStringLiteral(".tmp"));
    // Each failure deletes the half-written .tmp and builds the ReportError the caller throws;
    // fPath itself stays untouched until the rename.
    const auto refuse = [&](const QString& aWhy) {
        file.remove();
        return ReportError(QStringLiteral("Dokument %1 nelze uložit do tiskové fronty: %2")
                               .arg(aJob.JobName, aWhy));
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw refuse(file.errorString());
    if (file.write(WritePrintJob(aJob)) < 0 || !file.flush() ||
        (aSync && !SyncHandle(file.handle())))
        throw refuse(file.errorString());
    file.close();
    // The C rename replaces an existing fPath in one step, whereas QFile::rename fails when the
    // target already exists.
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(fPath).constData()) != 0)
        throw refuse(QString::fromLocal8Bit(std::strerror(errno)));
    // The rename is an entry in the folder, so the folder is synced as well as the file.
    if (aSync)
        SyncFiles({fPath});
    fWritten = true;
}

void SyncFiles(const QStringList& aPaths) {
    // Folders are collected without duplicates so each directory is fsynced once, after all of its
    // files.
    QStringList folders;
    for (const QString& path : aPaths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            SyncHandle(file.handle());
        const QString folder = QFileInfo(path).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString& folder : folders) {
        const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        if (handle >= 0) {
            ::fsync(handle);
            ::close(handle);
        }
    }
}

void TPrintJobFile::Write(const TPrintJob& aJob, bool aSync) {
    const std::lock_guard lock(fMutex);
    // An empty path means memory only. fWritten keeps the queue thread from writing again what the
    // writer thread already stored, and fRemoved keeps a printed or dropped job from coming back.
    if (!fPath.isEmpty() && !fWritten && !fRemoved)
        Store(aJob, aSync);
}

void TPrintJobFile::Rewrite(const TPrintJob& aJob) {
    const std::lock_guard lock(fMutex);
    // Unlike Write this ignores fWritten, so an existing file is replaced, and it always syncs.
    if (!fPath.isEmpty() && !fRemoved)
        Store(aJob, true);
}

void TPrintJobFile::Remove() {
    const std::lock_guard lock(fMutex);
    fRemoved = true;
    // Only a file that was written is deleted; a failed remove is logged only while the file is
    // still there.
    if (fWritten && !QFile::remove(fPath) && QFile::exists(fPath))
        Log(QStringLiteral("Soubor tiskové fronty %1 nelze odstranit").arg(fPath));
}

bool TPrintJobFile::Written() const {
    const std::lock_guard lock(fMutex);
    return fWritten;
}
