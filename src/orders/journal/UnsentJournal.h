#pragma once

#include "orders/journal/UnsentEntry.h"

#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The changes of open bills that the server has not yet taken, one row per table, in an
// SQLite file of the data folder. Every write is committed to disk before it returns, so
// what a waiter saw as done survives a crash or a power cut.
class TUnsentJournal {
public:
    // A file that is not a journal is set aside (renamed with ".damaged") and a new one begun;
    // when even that fails the journal stays closed and every call answers false or empty.
    explicit TUnsentJournal(const QString& aFile);
    ~TUnsentJournal();
    TUnsentJournal(const TUnsentJournal&) = delete;
    TUnsentJournal& operator=(const TUnsentJournal&) = delete;

    bool IsOpen() const { return fOpen; }
    const QString& FileName() const { return fFile; }

    // Replaces the table's row; the row's Since stays that of the first change.
    bool Save(const TUnsentEntry& aEntry);
    // The server took the table's changes.
    bool Clear(int aDeskID);
    std::optional<TUnsentEntry> Find(int aDeskID) const;
    // Oldest first.
    std::vector<TUnsentEntry> Entries() const;

private:
    bool Open();
    bool Prepare();

    QString fFile;
    QString fConnection;
    bool fOpen = false;
    // Prepared once: a tap writes through it.
    std::unique_ptr<QSqlQuery> fSave;
};
