#pragma once

#include <QString>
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
    void Write(const TPrintJob& aJob);
    // Writes the job again, as it is now (moved to another printer).
    void Rewrite(const TPrintJob& aJob);
    void Remove();
    bool Written() const;

private:
    void Store(const TPrintJob& aJob);

    const QString fPath; // empty: the job is kept in memory only
    mutable std::mutex fMutex;
    bool fWritten = false;
    bool fRemoved = false;
};
