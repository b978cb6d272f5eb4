/*
 * Keeps one row per server and table in an SQLite file, each row holding a waiter's unsent
 * operations as text. Open makes a named Qt connection, turns on WAL and full sync, checks the
 * table's columns, and prepares the one upsert query that every Save uses. It then converts rows
 * of the older table into operations. If Open fails on a file that exists, the file and its WAL
 * and shared-memory files are set aside, a new journal is opened, and Salvage copies in the rows
 * the old file still gives. Every public call checks fOpen first.
 */
#include "orders/journal/UnsentJournal.h"

#include "core/Log.h"
#include "core/OwnerOnly.h"
#include "orders/journal/UnsentContent.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

QAtomicInt gConnections;

QString NewConnectionName() {
    return QStringLiteral("unsent-journal-") + QString::number(gConnections.fetchAndAddOrdered(1));
}

// Times are stored as UTC with milliseconds and a trailing Z, so texts written here sort in the
// same order as the times they hold.
QString TimeText(const QDateTime& aTime) {
    return aTime.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime TimeOf(const QString& aText) {
    return QDateTime::fromString(aText, Qt::ISODateWithMs); // written with its "Z"
}

// A null text would be bound as SQL NULL: the rows before server identities have ''.
QString NotNull(const QString& aText) {
    return aText.isNull() ? QStringLiteral("") : aText;
}

void LogFailure(const QString& aWhat, const QSqlError& aError) {
    Log(QStringLiteral("Deník neodeslaných změn: ") + aWhat + QStringLiteral(": ") + aError.text());
}

// The column order matches the indexes EntryOf reads: 0 for server_id through 6 for operations.
constexpr auto kColumns = "server_id, desk_id, desk_name, user_id, user_name, since, operations";

TUnsentEntry EntryOf(const QSqlQuery& aQuery) {
    TUnsentEntry entry;
    entry.ServerID = aQuery.value(0).toString();
    entry.DeskID = aQuery.value(1).toInt();
    entry.DeskName = aQuery.value(2).toString();
    entry.UserID = aQuery.value(3).toInt();
    entry.UserName = aQuery.value(4).toString();
    entry.Since = TimeOf(aQuery.value(5).toString());
    // Save binds the operations as UTF-8 bytes, so they are read back as bytes and decoded here.
    entry.Operations = QString::fromUtf8(aQuery.value(6).toByteArray());
    return entry;
}

std::vector<TUnsentEntry> ReadEntries(QSqlQuery& aQuery) {
    std::vector<TUnsentEntry> entries;
    while (aQuery.next())
        entries.push_back(EntryOf(aQuery));
    return entries;
}

// A connection closed and removed when it goes.
class TConnection {
public:
    // Opens read-only when asked, as Salvage does for the damaged file. A failed open is not
    // reported here; the queries run on it then fail.
    explicit TConnection(const QString& aFile, bool aReadOnly) : fName(NewConnectionName()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
        db.setDatabaseName(aFile);
        if (aReadOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }
    ~TConnection() {
        QSqlDatabase::database(fName, false).close();
        QSqlDatabase::removeDatabase(fName);
    }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;
    QSqlDatabase Database() const { return QSqlDatabase::database(fName, false); }

private:
    QString fName;
};

// A row of the journal before it told servers apart and kept operations: the bill's whole
// content, of which the items beyond those the server took are the waiter's.
std::optional<TUnsentEntry> EntryOfOldRow(const QSqlQuery& aQuery) {
    // The old table's columns come in another order, desk_id at 0 through content at 5, and it has
    // no server_id. ServerID therefore stays empty for Adopt to fill.
    const std::optional<TUnsentContent> content = ReadUnsentContent(aQuery.value(5).toString());
    if (!content)
        return std::nullopt;
    TUnsentEntry entry;
    entry.DeskID = aQuery.value(0).toInt();
    entry.DeskName = aQuery.value(1).toString();
    entry.UserID = aQuery.value(2).toInt();
    entry.UserName = aQuery.value(3).toString();
    entry.Since = TimeOf(aQuery.value(4).toString());
    // Example: an old line of Count 3 with ClosedCount 1 becomes one AddProduct of 2 in this text.
    entry.Operations = OperationsJson(UnsentOperations(*content));
    return entry;
}

} // namespace

TUnsentJournal::TUnsentJournal(const QString& aFile)
    : fFile(aFile), fConnection(NewConnectionName()) {
    if (Open())
        return;
    // When Open failed and no file exists, there is nothing to set aside, so the journal stays
    // closed and Trouble stays empty.
    if (!QFile::exists(fFile)) {
        Log(QStringLiteral("Deník neodeslaných změn nelze otevřít: ") + fFile);
        return;
    }
    // Whatever the file holds is kept beside it for a look; the waiter's next changes need
    // a journal that works.
    const QString damaged = fFile + QStringLiteral(".damaged");
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // A damaged copy from an earlier start is removed first, because QFile::rename does not
        // overwrite an existing file. The WAL and shared-memory files move with the main file, so
        // the new journal does not start beside them.
        QFile::remove(damaged + suffix);
        QFile::rename(fFile + suffix, damaged + suffix);
    }
    Log(QStringLiteral("Deník neodeslaných změn byl poškozen, uložen jako ") + damaged);
    // In this case fTrouble tells the waiter that changes are not being kept at all.
    if (!Open()) {
        Log(QStringLiteral("Deník neodeslaných změn nelze otevřít: ") + fFile);
        fTrouble = QStringLiteral("Deník neodeslaných změn terminálu je poškozen (uložen jako ") +
                   damaged +
                   QStringLiteral(") a nový nelze založit: změny stolů, které server "
                                  "nepřevzal, se nyní neukládají.");
        return;
    }
    // Reached only with a fresh journal open, so the Save calls that Salvage makes can write.
    Salvage(damaged);
}

TUnsentJournal::~TUnsentJournal() {
    // The prepared query is dropped before its connection is removed; otherwise Qt warns that the
    // connection is still in use.
    fSave.reset();
    if (QSqlDatabase::contains(fConnection)) {
        QSqlDatabase::database(fConnection, false).close();
        QSqlDatabase::removeDatabase(fConnection);
    }
}

bool TUnsentJournal::Open() {
    // Open can run a second time from the constructor, so an earlier connection with this name and
    // its query are dropped first.
    fSave.reset();
    if (QSqlDatabase::contains(fConnection)) {
        QSqlDatabase::database(fConnection, false).close();
        QSqlDatabase::removeDatabase(fConnection);
    }
    // SQLite gives its log files the mode of the database file.
    if (!OwnerOnlyFile(fFile))
        Log(QStringLiteral("Deník neodeslaných změn %1 nelze omezit na vlastníka").arg(fFile));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fConnection);
        db.setDatabaseName(fFile);
        // Another terminal process on the same folder may be writing at that moment.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            LogFailure(QStringLiteral("otevření"), db.lastError());
            return fOpen = false;
        }
    }
    // fOpen is set before MigrateOldRows runs, because its Save calls return false while fOpen is
    // false.
    fOpen = Prepare();
    if (fOpen)
        MigrateOldRows();
    return fOpen;
}

bool TUnsentJournal::Prepare() {
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    // A commit is on disk before it returns: FULL syncs the log at every commit.
    const char* statements[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS unsent_bills (server_id TEXT NOT NULL, desk_id INTEGER NOT "
        "NULL, desk_name TEXT NOT NULL, user_id INTEGER NOT NULL, user_name TEXT NOT NULL, since "
        "TEXT NOT NULL, saved_at TEXT NOT NULL, operations TEXT NOT NULL, PRIMARY KEY "
        "(server_id, desk_id))",
        "SELECT server_id, desk_id, desk_name, user_id, user_name, since, saved_at, operations "
        "FROM unsent_bills LIMIT 1",
    };
    // The final SELECT fails when an existing unsent_bills table lacks any of these columns, since
    // CREATE TABLE IF NOT EXISTS leaves such a table as it is. Open then fails and the constructor
    // sets the file aside.
    for (const char* statement : statements) {
        if (!query.exec(QString::fromLatin1(statement))) {
            LogFailure(QStringLiteral("příprava"), query.lastError());
            return false;
        }
    }
    query.exec(QStringLiteral("PRAGMA journal_mode"));
    if (!query.next() || query.value(0).toString().compare(u"wal", Qt::CaseInsensitive) != 0) {
        Log(QStringLiteral("Deník neodeslaných změn: režim WAL nelze zapnout"));
        return false;
    }
    fSave = std::make_unique<QSqlQuery>(QSqlDatabase::database(fConnection, false));
    // since is not in the update list, so on a conflict a row keeps the time of its first change
    // while every other column is replaced.
    if (!fSave->prepare(QStringLiteral(
            "INSERT INTO unsent_bills (server_id, desk_id, desk_name, user_id, user_name, since, "
            "saved_at, operations) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(server_id, "
            "desk_id) DO UPDATE SET desk_name = excluded.desk_name, user_id = excluded.user_id, "
            "user_name = excluded.user_name, saved_at = excluded.saved_at, operations = "
            "excluded.operations"))) {
        LogFailure(QStringLiteral("příprava"), fSave->lastError());
        return false;
    }
    return true;
}

// Rows of the journal as it was before operations: each becomes the operations that add what
// the server had not taken, for the server the next sign-in reaches (Adopt).
void TUnsentJournal::MigrateOldRows() {
    QSqlDatabase db = QSqlDatabase::database(fConnection, false);
    // Only a file that still has the old unsent table has anything to migrate.
    if (!db.tables().contains(QStringLiteral("unsent")))
        return;
    QSqlQuery old(db);
    if (!old.exec(QStringLiteral(
            "SELECT desk_id, desk_name, user_id, user_name, since, content FROM unsent"))) {
        LogFailure(QStringLiteral("převod starých záznamů"), old.lastError());
        return;
    }
    // Rows whose content does not read are skipped, and they are dropped along with the rest of
    // the old table.
    while (old.next())
        if (const std::optional<TUnsentEntry> entry = EntryOfOldRow(old))
            Save(*entry);
    // The SELECT on unsent is finished before the same query drops that table.
    old.finish();
    if (!old.exec(QStringLiteral("DROP TABLE unsent")))
        LogFailure(QStringLiteral("převod starých záznamů"), old.lastError());
}

// What a damaged file still gives is copied into the new journal, and the waiter is told.
void TUnsentJournal::Salvage(const QString& aDamaged) {
    QStringList saved;
    {
        // The damaged file is opened inside this block, so its connection is closed and removed
        // before fTrouble is set.
        const TConnection damaged(aDamaged, true);
        QSqlQuery rows(damaged.Database());
        // A failed SELECT leaves saved empty, which produces the text saying nothing could be
        // saved.
        if (rows.exec(
                QStringLiteral("SELECT %1 FROM unsent_bills").arg(QLatin1StringView(kColumns))))
            for (const TUnsentEntry& entry : ReadEntries(rows))
                if (Save(entry))
                    saved << QStringLiteral("stůl ") + entry.DeskName;
    }
    fTrouble = QStringLiteral("Deník neodeslaných změn terminálu byl poškozen a je uložen jako ") +
               aDamaged + QStringLiteral(". ") +
               (saved.isEmpty() ? QStringLiteral("Nic z něj nešlo zachránit.")
                                : QStringLiteral("Zachráněny změny: ") +
                                      saved.join(QStringLiteral(", ")) + u'.');
}

bool TUnsentJournal::Save(const TUnsentEntry& aEntry) {
    if (!fOpen)
        return false;
    // fOpen is true only after Prepare succeeded, so fSave exists whenever this line is reached.
    QSqlQuery& query = *fSave;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    query.bindValue(0, NotNull(aEntry.ServerID));
    query.bindValue(1, aEntry.DeskID);
    query.bindValue(2, aEntry.DeskName);
    query.bindValue(3, aEntry.UserID);
    query.bindValue(4, aEntry.UserName);
    // An entry without a valid Since starts now. For an existing row, the update clause ignores
    // this value.
    query.bindValue(5, TimeText(aEntry.Since.isValid() ? aEntry.Since : now));
    query.bindValue(6, TimeText(now));
    // As UTF-8 bytes: SQLite's own conversion of a long text costs more than Qt's.
    query.bindValue(7, aEntry.Operations.toUtf8());
    const bool written = query.exec();
    if (!written)
        LogFailure(QStringLiteral("zápis stolu ") + aEntry.DeskName, query.lastError());
    query.finish();
    return written;
}

bool TUnsentJournal::Clear(const QString& aServerID, int aDeskID) {
    if (!fOpen)
        return false;
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    query.prepare(QStringLiteral("DELETE FROM unsent_bills WHERE server_id = ? AND desk_id = ?"));
    query.addBindValue(NotNull(aServerID));
    query.addBindValue(aDeskID);
    if (!query.exec()) {
        LogFailure(QStringLiteral("výmaz stolu ") + QString::number(aDeskID), query.lastError());
        return false;
    }
    return true;
}

std::optional<TUnsentEntry> TUnsentJournal::Find(const QString& aServerID, int aDeskID) const {
    if (!fOpen)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    query.prepare(QStringLiteral("SELECT %1 FROM unsent_bills WHERE server_id = ? AND desk_id = ?")
                      .arg(QLatin1StringView(kColumns)));
    query.addBindValue(NotNull(aServerID));
    query.addBindValue(aDeskID);
    if (!query.exec()) {
        LogFailure(QStringLiteral("čtení"), query.lastError());
        return std::nullopt;
    }
    // At most one row can match, since server_id and desk_id form the primary key.
    if (!query.next())
        return std::nullopt;
    return EntryOf(query);
}

std::vector<TUnsentEntry> TUnsentJournal::Entries(const QString& aServerID) const {
    if (!fOpen)
        return {};
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    // Ordering by the since text orders by time, because every since is written by TimeText in one
    // UTC form; equal times fall back to desk_id.
    query.prepare(
        QStringLiteral("SELECT %1 FROM unsent_bills WHERE server_id = ? ORDER BY since, desk_id")
            .arg(QLatin1StringView(kColumns)));
    query.addBindValue(NotNull(aServerID));
    if (!query.exec()) {
        LogFailure(QStringLiteral("čtení"), query.lastError());
        return {};
    }
    return ReadEntries(query);
}

void TUnsentJournal::Adopt(const QString& aServerID) {
    if (!fOpen || aServerID.isEmpty())
        return;
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    // OR IGNORE leaves a row at '' when that server already has a row for the same desk, so
    // neither row is overwritten.
    query.prepare(
        QStringLiteral("UPDATE OR IGNORE unsent_bills SET server_id = ? WHERE server_id = ''"));
    query.addBindValue(NotNull(aServerID));
    if (!query.exec())
        LogFailure(QStringLiteral("přiřazení serveru"), query.lastError());
}
