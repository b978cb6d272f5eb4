#include "storage/Database.h"

#include "storage/Schema.h"

#include <QAtomicInt>
#include <QSqlError>

using namespace Qt::Literals::StringLiterals;

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return u"tavernica-server-"_s + QString::number(counter.fetchAndAddRelaxed(1));
}

} // namespace

Database::Database(const QString& aPath) : fConnectionName(nextConnectionName()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, fConnectionName);
    db.setDatabaseName(aPath);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    if (!db.open())
        throw StorageError(u"Databázi "_s + aPath + u" nelze otevřít: "_s + db.lastError().text());
    execute(u"PRAGMA journal_mode=WAL"_s);
    execute(u"PRAGMA synchronous=FULL"_s);
    execute(u"PRAGMA foreign_keys=ON"_s);
    begin();
    try {
        CreateSchema(*this);
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

Database::~Database() {
    {
        QSqlDatabase db = QSqlDatabase::database(fConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(fConnectionName);
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(fConnectionName, false);
}

void Database::execute(const QString& sql) {
    QSqlQuery query(connection());
    if (!query.exec(sql))
        throw StorageError(sql + u": "_s + query.lastError().text());
}

void Database::begin() {
    // Taking the write lock at once keeps two servers on one file from interleaving.
    execute(u"BEGIN IMMEDIATE"_s);
}

void Database::commit() {
    execute(u"COMMIT"_s);
}

void Database::rollback() {
    QSqlQuery query(connection());
    query.exec(u"ROLLBACK"_s);
}

Transaction::Transaction(Database& aDatabase) : fDatabase(aDatabase) {
    fDatabase.begin();
}

Transaction::~Transaction() {
    if (fOpen)
        fDatabase.rollback();
}

void Transaction::commit() {
    fDatabase.commit();
    fOpen = false;
}

SqlQuery::SqlQuery(const Database& aDatabase, const QString& sql) : fQuery(aDatabase.connection()) {
    if (!fQuery.prepare(sql))
        throw StorageError(sql + u": "_s + fQuery.lastError().text());
}

SqlQuery& SqlQuery::bind(const QVariant& value) {
    fQuery.addBindValue(value);
    return *this;
}

SqlQuery& SqlQuery::bind(const QString& value) {
    return bind(QVariant(value.isNull() ? u""_s : value));
}

SqlQuery& SqlQuery::exec() {
    if (!fQuery.exec())
        throw StorageError(fQuery.lastQuery() + u": "_s + fQuery.lastError().text());
    return *this;
}
