#include "orders/journal/UnsentJournal.h"

#include "core/Log.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QAtomicInt gConnections;

QString TimeText(const QDateTime& aTime) {
    return aTime.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime TimeOf(const QString& aText) {
    return QDateTime::fromString(aText, Qt::ISODateWithMs); // written with its "Z"
}

void LogFailure(const QString& aWhat, const QSqlError& aError) {
    Log(QStringLiteral("Deník neodeslaných změn: ") + aWhat + QStringLiteral(": ") + aError.text());
}

TUnsentEntry EntryOf(const QSqlQuery& aQuery) {
    TUnsentEntry entry;
    entry.DeskID = aQuery.value(0).toInt();
    entry.DeskName = aQuery.value(1).toString();
    entry.UserID = aQuery.value(2).toInt();
    entry.UserName = aQuery.value(3).toString();
    entry.Since = TimeOf(aQuery.value(4).toString());
    entry.Content = QString::fromUtf8(aQuery.value(5).toByteArray());
    return entry;
}

constexpr auto kColumns = "desk_id, desk_name, user_id, user_name, since, content";

} // namespace

TUnsentJournal::TUnsentJournal(const QString& aFile)
    : fFile(aFile), fConnection(QStringLiteral("unsent-journal-") +
                                QString::number(gConnections.fetchAndAddOrdered(1))) {
    if (Open())
        return;
    if (!QFile::exists(fFile)) {
        Log(QStringLiteral("Deník neodeslaných změn nelze otevřít: ") + fFile);
        return;
    }
    // Whatever the file holds is kept beside it for a look; the waiter's next changes need
    // a journal that works.
    const QString damaged = fFile + QStringLiteral(".damaged");
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(damaged + suffix);
        QFile::rename(fFile + suffix, damaged + suffix);
    }
    Log(QStringLiteral("Deník neodeslaných změn byl poškozen, uložen jako ") + damaged);
    if (!Open())
        Log(QStringLiteral("Deník neodeslaných změn nelze otevřít: ") + fFile);
}

TUnsentJournal::~TUnsentJournal() {
    fSave.reset();
    if (QSqlDatabase::contains(fConnection)) {
        QSqlDatabase::database(fConnection, false).close();
        QSqlDatabase::removeDatabase(fConnection);
    }
}

bool TUnsentJournal::Open() {
    fSave.reset();
    if (QSqlDatabase::contains(fConnection)) {
        QSqlDatabase::database(fConnection, false).close();
        QSqlDatabase::removeDatabase(fConnection);
    }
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
    return fOpen = Prepare();
}

bool TUnsentJournal::Prepare() {
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    // A commit is on disk before it returns: FULL syncs the log at every commit.
    const char* statements[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS unsent (desk_id INTEGER PRIMARY KEY, desk_name TEXT NOT "
        "NULL, user_id INTEGER NOT NULL, user_name TEXT NOT NULL, since TEXT NOT NULL, saved_at "
        "TEXT NOT NULL, content TEXT NOT NULL)",
        "SELECT desk_id, desk_name, user_id, user_name, since, saved_at, content FROM unsent "
        "LIMIT 1",
    };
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
    if (!fSave->prepare(QStringLiteral(
            "INSERT INTO unsent (desk_id, desk_name, user_id, user_name, since, saved_at, content) "
            "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(desk_id) DO UPDATE SET desk_name = "
            "excluded.desk_name, user_id = excluded.user_id, user_name = excluded.user_name, "
            "saved_at = excluded.saved_at, content = excluded.content"))) {
        LogFailure(QStringLiteral("příprava"), fSave->lastError());
        return false;
    }
    return true;
}

bool TUnsentJournal::Save(const TUnsentEntry& aEntry) {
    if (!fOpen)
        return false;
    QSqlQuery& query = *fSave;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    query.bindValue(0, aEntry.DeskID);
    query.bindValue(1, aEntry.DeskName);
    query.bindValue(2, aEntry.UserID);
    query.bindValue(3, aEntry.UserName);
    query.bindValue(4, TimeText(aEntry.Since.isValid() ? aEntry.Since : now));
    query.bindValue(5, TimeText(now));
    // As UTF-8 bytes: SQLite's own conversion of a long text costs more than Qt's.
    query.bindValue(6, aEntry.Content.toUtf8());
    const bool written = query.exec();
    if (!written)
        LogFailure(QStringLiteral("zápis stolu ") + aEntry.DeskName, query.lastError());
    query.finish();
    return written;
}

bool TUnsentJournal::Clear(int aDeskID) {
    if (!fOpen)
        return false;
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    query.prepare(QStringLiteral("DELETE FROM unsent WHERE desk_id = ?"));
    query.addBindValue(aDeskID);
    if (!query.exec()) {
        LogFailure(QStringLiteral("výmaz stolu ") + QString::number(aDeskID), query.lastError());
        return false;
    }
    return true;
}

std::optional<TUnsentEntry> TUnsentJournal::Find(int aDeskID) const {
    if (!fOpen)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    query.prepare(
        QStringLiteral("SELECT %1 FROM unsent WHERE desk_id = ?").arg(QLatin1StringView(kColumns)));
    query.addBindValue(aDeskID);
    if (!query.exec()) {
        LogFailure(QStringLiteral("čtení"), query.lastError());
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return EntryOf(query);
}

std::vector<TUnsentEntry> TUnsentJournal::Entries() const {
    std::vector<TUnsentEntry> entries;
    if (!fOpen)
        return entries;
    QSqlQuery query(QSqlDatabase::database(fConnection, false));
    if (!query.exec(QStringLiteral("SELECT %1 FROM unsent ORDER BY since, desk_id")
                        .arg(QLatin1StringView(kColumns)))) {
        LogFailure(QStringLiteral("čtení"), query.lastError());
        return entries;
    }
    while (query.next())
        entries.push_back(EntryOf(query));
    return entries;
}
