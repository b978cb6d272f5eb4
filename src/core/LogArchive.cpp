/*
 * Packs the operation logs of earlier months into zip archives and removes them. CopyAndSaveLogs
 * lists the "Tavernica*.log" files in the log folder and skips each whose name holds the current
 * month's marker. It passes every other log to writeArchive and deletes the log only once its
 * archive is closed; a failure of either step is written to the operation log.
 */
#include "core/LogArchive.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/LogFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <zip.h>

namespace {

// A deleter that drops an archive without writing it, so every early return below leaves nothing
// on disk.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

// libzip writes into a temporary file and renames it on close: a failure leaves no
// half-written archive behind.
bool writeArchive(const QString& archivePath, const QString& logPath, const QString& entryName) {
    int error = 0;
    ZipArchive archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        return false;
    zip_source_t* source =
        zip_source_file(archive.get(), QFile::encodeName(logPath).constData(), 0, 0);
    if (!source)
        return false;
    const zip_int64_t index =
        zip_file_add(archive.get(), entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // libzip takes ownership of the source only when the add succeeds; on failure it is still the
    // caller's to free.
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 0) < 0 ||
        zip_close(archive.get()) < 0)
        return false;
    // On success zip_close has already freed the handle, so the pointer must not discard it again.
    archive.release(); // closed
    return true;
}

} // namespace

void CopyAndSaveLogs() {
    const QDir folder(LogFolder());
    const QDate today = DatePart(Clock::Now());
    // The year, a hyphen and the month without a leading zero; a log whose name contains it counts
    // as this month's.
    const QString marker = QStringLiteral("%1-%2").arg(today.year()).arg(today.month());
    const QStringList logs = folder.entryList({QStringLiteral("Tavernica*.log")}, QDir::Files);
    for (const QString& name : logs) {
        if (name.contains(marker))
            continue;
        const QString archive = folder.filePath(QFileInfo(name).completeBaseName() + u".zip");
        if (!writeArchive(archive, folder.filePath(name), name) ||
            !QFile::remove(folder.filePath(name)))
            Log(QStringLiteral("Log %1 se nepodařilo archivovat").arg(name));
    }
}
