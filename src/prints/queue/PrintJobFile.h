#pragma once

#include <QString>
#include <QStringList>
#include <mutex>

struct TPrintJob;

// A job's file in the queue folder. Written once before the job is first tried (by the
// writer thread or, when that has not come to it yet, by the queue about to print it) and
// removed once the job printed or was dropped; a write after the removal does nothing, so a
// printed job never comes back from disk.
class TPrintJobFile {
public:
    explicit TPrintJobFile(QString aPath, bool aWritten = false)
        : fPath(std::move(aPath)), fWritten(aWritten) {}

    // Writes the job unless written or removed already; throws ReportError when it cannot.
    // Without aSync the file is safe from a crash of the program at once and from a power
    // cut once SyncFiles ran over it.
    void Write(const TPrintJob& aJob, bool aSync = true);
    // Writes the job again, as it is now (moved to another printer).
    void Rewrite(const TPrintJob& aJob);
    const QString& Path() const { return fPath; }
    void Remove();
    bool Written() const;

private:
    void Store(const TPrintJob& aJob, bool aSync);

    const QString fPath; // empty: the job is kept in memory only
    mutable std::mutex fMutex;
    bool fWritten = false;
    bool fRemoved = false;
};

// Forces the files (those still there) and their folders to the disk.
void SyncFiles(const QStringList& aPaths);
