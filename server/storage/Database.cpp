#include "storage/Database.h"

#include "ServerLog.h"
#include "storage/Schema.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The "?" of the statement outside its quoted texts and names.
int placeholderCount(const QString& sql) {
    int count = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            ++count;
        }
    }
    return count;
}

QString nextConnectionName() {
    static QAtomicInt counter;
    return u"tavernica-server-"_s + QString::number(counter.fetchAndAddRelaxed(1));
}

// The file holds the hashes of short user codes: only the server's own user may read it.
// SQLite gives its journal and shared-memory files the mode of the database file; those
// made before are set here too.
void KeepPrivate(const QString& aPath) {
    const QByteArray path = QFile::encodeName(aPath);
    const int created = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (created >= 0)
        ::close(created);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ::chmod(QByteArray(path + suffix).constData(), 0600);
}

// Every payment would be refused on a database it cannot write, and SQLite keeps its log of
// changes beside the file: the server does not start without both.
void RequireWritable(const QString& aPath) {
    const QString folder = QFileInfo(aPath).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        throw StorageError(u"Do složky databáze "_s + folder + u" nelze zapisovat: "_s +
                           QString::fromLocal8Bit(std::strerror(errno)));
    if (QFileInfo::exists(aPath) &&
        ::access(QFile::encodeName(aPath).constData(), R_OK | W_OK) != 0)
        throw StorageError(u"Do databáze "_s + aPath + u" nelze zapisovat: "_s +
                           QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

Database::Database(const QString& aPath) : fConnectionName(nextConnectionName()), fPath(aPath) {
    RequireWritable(aPath);
    KeepPrivate(aPath);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, fConnectionName);
    db.setDatabaseName(aPath);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    if (!db.open())
        throw StorageError(u"Databázi "_s + aPath + u" nelze otevřít: "_s + db.lastError().text());
    if (!fileAt(fDevice, fInode))
        throw StorageError(u"Databáze "_s + aPath + u" po otevření chybí"_s);
    checkIntegrity(aPath);
    // An accepted answer goes out after its commit: with the log of changes synced at every
    // commit, what was accepted survives a killed process and a power cut. SQLite keeps its
    // old mode when it cannot switch, so the mode in effect is read back.
    setPragma(aPath, u"journal_mode"_s, u"wal"_s);
    setPragma(aPath, u"synchronous"_s, u"2"_s); // FULL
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

void Database::setPragma(const QString& aPath, const QString& aName, const QString& aValue) {
    SqlQuery(*this, u"PRAGMA "_s + aName + u"="_s + aValue).exec();
    SqlQuery check(*this, u"PRAGMA "_s + aName);
    check.exec();
    const QString inEffect = check.next() ? check.text(0) : QString();
    if (inEffect.compare(aValue, Qt::CaseInsensitive) != 0)
        throw StorageError(u"Databázi "_s + aPath + u" nelze nastavit "_s + aName + u"="_s +
                           aValue + u" (platí "_s + inEffect + u")"_s);
}

// A damaged file is not served: what a request would read or write there is unknown.
void Database::checkIntegrity(const QString& aPath) {
    QStringList problems;
    try {
        SqlQuery check(*this, u"PRAGMA quick_check"_s);
        check.exec();
        while (check.next())
            if (check.text(0) != u"ok")
                problems << check.text(0);
    } catch (const StorageError& error) {
        problems << QString::fromUtf8(error.what());
    }
    if (!problems.isEmpty())
        throw StorageError(u"Databáze "_s + aPath + u" je poškozená: "_s +
                           problems.mid(0, 5).join(u"; "_s));
}

bool Database::fileAt(dev_t& aDevice, ino_t& aInode) const {
    struct stat info {};
    if (::stat(QFile::encodeName(fPath).constData(), &info) != 0)
        return false;
    aDevice = info.st_dev;
    aInode = info.st_ino;
    return true;
}

QString Database::displacement() {
    dev_t device = 0;
    ino_t inode = 0;
    const bool inPlace = fileAt(device, inode) && device == fDevice && inode == fInode;
    if (!inPlace) {
        if (!fDisplaced)
            ServerLog(u"Databáze "_s + fPath +
                      u" není na svém místě (smazána, přesunuta nebo nahrazena): zápisy jsou "
                      u"odmítány, dokud se nevrátí"_s);
        fDisplaced = true;
    } else if (fDisplaced) {
        try {
            checkIntegrity(fPath);
            fDisplaced = false;
            ServerLog(u"Databáze "_s + fPath +
                      u" je zpět a v pořádku: zápisy jsou opět přijímány"_s);
        } catch (const StorageError& error) {
            ServerLog(QString::fromUtf8(error.what()));
        }
    }
    if (!fDisplaced)
        return {};
    return u"Databáze serveru "_s + fPath +
           u" není na svém místě: zápisy jsou odmítány, dokud se nevrátí"_s;
}

Database::~Database() {
    fStatements.clear(); // before the connection goes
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
    SqlQuery(*this, sql).exec();
}

Database::StatementPool& Database::statementPool(const QString& sql) const {
    const auto [pool, added] = fStatements.try_emplace(sql);
    if (added)
        pool->second.placeholders = placeholderCount(sql);
    return pool->second;
}

std::unique_ptr<QSqlQuery> Database::takeStatement(const QString& sql, StatementPool& pool) const {
    if (!pool.idle.empty()) {
        std::unique_ptr<QSqlQuery> statement = std::move(pool.idle.back());
        pool.idle.pop_back();
        return statement;
    }
    auto statement = std::make_unique<QSqlQuery>(connection());
    statement->setForwardOnly(true);
    if (!statement->prepare(sql))
        throw StorageError(sql + u": "_s + statement->lastError().text());
    return statement;
}

void Database::begin() {
    // Taking the write lock at once keeps two servers on one file from interleaving.
    execute(u"BEGIN IMMEDIATE"_s);
}

void Database::beginReading() {
    execute(u"BEGIN DEFERRED"_s);
}

void Database::commit() {
    execute(u"COMMIT"_s);
}

void Database::rollback() {
    QSqlQuery query(connection());
    query.exec(u"ROLLBACK"_s);
}

Transaction::Transaction(Database& aDatabase, Kind aKind) : fDatabase(aDatabase) {
    if (aKind == Kind::Reading)
        fDatabase.beginReading();
    else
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

SqlQuery::SqlQuery(const Database& aDatabase, const QString& sql)
    : fSql(sql), fPool(aDatabase.statementPool(sql)), fQuery(aDatabase.takeStatement(sql, fPool)) {}

SqlQuery::~SqlQuery() {
    fQuery->finish();
    fPool.idle.push_back(std::move(fQuery));
}

SqlQuery& SqlQuery::bind(const QVariant& value) {
    fQuery->bindValue(fBound++, value);
    return *this;
}

SqlQuery& SqlQuery::bind(const QString& value) {
    return bind(QVariant(value.isNull() ? u""_s : value));
}

// A kept statement still holds the values of its last run: one left unbound would take
// an old value instead of failing.
SqlQuery& SqlQuery::exec() {
    if (fBound != fPool.placeholders)
        throw StorageError(fSql + u": "_s + QString::number(fBound) + u" hodnot pro "_s +
                           QString::number(fPool.placeholders) + u" parametrů"_s);
    if (!fQuery->exec())
        throw StorageError(fSql + u": "_s + fQuery->lastError().text());
    return *this;
}
