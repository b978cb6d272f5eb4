#pragma once

#include <QString>
#include <QStringList>

// The bounds an update archive must keep; an archive outside them is refused whole.
struct TUnzipLimits {
    qint64 EntryBytes = qint64(512) << 20;
    qint64 TotalBytes = qint64(1) << 30;
    int Entries = 1000;
};

// Unpacks aArchive into the existing folder aFolder. Every entry is checked before anything
// is written: an absolute name, a ".." part, a link or other special file, an entry over the
// limits or one that already exists refuses the archive. Files keep only their owner's
// execute bit (0700 or 0600); folders are made 0700. Returns an empty text on success, else
// why the archive was refused; aWritten gets the paths made, also after a failed write.
QString SafeUnzip(const QString& aArchive, const QString& aFolder, const TUnzipLimits& aLimits,
                  QStringList* aWritten = nullptr);
