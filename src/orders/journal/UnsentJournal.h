#pragma once

#include "orders/journal/UnsentEntry.h"

#include <QSqlQuery>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The operations on open bills that the server has not yet taken, one row per server and
// table, in an SQLite file of the terminal's data folder. Every write is committed to disk
// before it returns, so what a waiter saw as done survives a crash or a power cut.
class TUnsentJournal {
public:
    // A file that is not a journal is set aside (renamed with ".damaged"), whatever rows can
    // still be read from it are saved into a new one, and Trouble says so; when even that
    // fails the journal stays closed and every call answers false or empty.
    explicit TUnsentJournal(const QString& aFile);
    ~TUnsentJournal();
    TUnsentJournal(const TUnsentJournal&) = delete;
    TUnsentJournal& operator=(const TUnsentJournal&) = delete;

    bool IsOpen() const { return fOpen; }
    const QString& FileName() const { return fFile; }
    // What the waiter is to be told of the file found at start; empty when it was sound.
    const QString& Trouble() const { return fTrouble; }

    // Replaces the table's row; the row's Since stays that of the first change.
    bool Save(const TUnsentEntry& aEntry);
    // The server took the table's changes.
    bool Clear(const QString& aServerID, int aDeskID);
    std::optional<TUnsentEntry> Find(const QString& aServerID, int aDeskID) const;
    // That server's tables, oldest first.
    std::vector<TUnsentEntry> Entries(const QString& aServerID) const;
    // Rows kept before servers were told apart belong to the first server signed in to.
    void Adopt(const QString& aServerID);

private:
    bool Open();
    bool Prepare();
    void Salvage(const QString& aDamaged);
    void MigrateOldRows();

    QString fFile;
    QString fConnection;
    bool fOpen = false;
    QString fTrouble;
    // Prepared once: a tap writes through it.
    std::unique_ptr<QSqlQuery> fSave;
};
