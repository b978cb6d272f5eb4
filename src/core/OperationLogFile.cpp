/*
 * Appends lines to the day's operation log through one descriptor opened for appending. Before
 * each line, Append checks the day, the folder and whether the file still has a link, and reopens
 * when any of them fails. Reopen prepares the folder, then opens or creates the file for its owner
 * only.
 */
#include "core/OperationLogFile.h"

#include "core/LogFiles.h"
#include "core/SupportLibrary.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OperationLogFile::~OperationLogFile() {
    if (fFile >= 0)
        ::close(fFile);
}

void OperationLogFile::Append(const QDate& aDay, QByteArrayView aLine) {
    const QString folder = LogFolder();
    if (!IsCurrent(aDay, folder))
        Reopen(aDay, folder);
    qsizetype written = 0;
    // write may take only part of the line, so it repeats; on an error the rest of the line is
    // dropped.
    while (fFile >= 0 && written < aLine.size()) {
        const ssize_t n = ::write(fFile, aLine.data() + written, size_t(aLine.size() - written));
        if (n < 0)
            return;
        written += n;
    }
}

bool OperationLogFile::IsCurrent(const QDate& aDay, const QString& aFolder) const {
    struct stat status {};
    // A link count of zero means the open file was deleted, as archiving does, so a new file is
    // opened.
    return fFile >= 0 && aDay == fDay && aFolder == fFolder && ::fstat(fFile, &status) == 0 &&
           status.st_nlink > 0;
}

void OperationLogFile::Reopen(const QDate& aDay, const QString& aFolder) {
    if (fFile >= 0)
        ::close(fFile);
    // When the folder cannot be prepared, fFile stays -1, so IsCurrent is false and the next
    // Append tries again.
    fFile = -1;
    fDay = aDay;
    fFolder = aFolder;
    if (!PrepareLogFolder(aFolder))
        return;
    const QByteArray path = QFile::encodeName(aFolder + u'/' + OperationLogFileName(aDay));
    // The day's lines name users and tables: for the terminal's own account only, also a
    // file an earlier version created readable by all.
    fFile = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    // open applies its mode only when it creates the file, so an existing file is set to 0600
    // here.
    if (fFile >= 0)
        ::fchmod(fFile, 0600);
}
