#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

// A database failure; the request that met it is refused and rolled back.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The server's SQLite file: readable by its owner only, checked on opening, WAL journal,
// foreign keys, full sync, the schema in place.
class Database {
public:
    // Throws StorageError for a file or folder it cannot write, and for a damaged file.
    explicit Database(const QString& aPath);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlDatabase connection() const;

    void begin();
    // A snapshot for a request that only reads: writers do not wait for it, nor it for them.
    void beginReading();

    // Empty while the file open is the one at its path. Once it is removed, moved or replaced,
    // what is written would be lost at the next start: this says so, and writes are refused.
    // When the same file is back, it is served again after an integrity check. Changes of
    // the state are logged.
    QString displacement();
    void commit();
    void rollback();

private:
    friend class SqlQuery;

    // Prepared statements of one SQL text wait here between uses: preparing one again is much
    // of the work of a small request. A statement in use is not here, so a nested use
    // prepares another.
    struct StatementPool {
        int placeholders = 0;
        std::vector<std::unique_ptr<QSqlQuery>> idle;
    };

    void execute(const QString& sql);
    // Sets a pragma of this connection and throws when another value is in effect after.
    void setPragma(const QString& aPath, const QString& aName, const QString& aValue);
    void checkIntegrity(const QString& aPath);
    // The file at the path, by device and inode; false when there is none.
    bool fileAt(dev_t& aDevice, ino_t& aInode) const;
    StatementPool& statementPool(const QString& sql) const;
    std::unique_ptr<QSqlQuery> takeStatement(const QString& sql, StatementPool& pool) const;

    QString fConnectionName;
    QString fPath;
    dev_t fDevice = 0;
    ino_t fInode = 0;
    bool fDisplaced = false;
    // Node-based: a pool stays where it is while others are added.
    mutable std::unordered_map<QString, StatementPool> fStatements;
};

// One request's transaction: rolled back unless committed.
class Transaction {
public:
    enum class Kind { Writing, Reading };

    explicit Transaction(Database& aDatabase, Kind aKind = Kind::Writing);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& fDatabase;
    bool fOpen = true;
};

// A prepared statement with positional parameters; every failure throws StorageError, and
// so does a run with a parameter left unbound.
class SqlQuery {
public:
    SqlQuery(const Database& aDatabase, const QString& sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    SqlQuery& bind(const QVariant& value);
    SqlQuery& bind(long double value) { return bind(QVariant(static_cast<double>(value))); }
    SqlQuery& bind(double value) { return bind(QVariant(value)); }
    SqlQuery& bind(int value) { return bind(QVariant(value)); }
    SqlQuery& bind(bool value) { return bind(QVariant(value ? 1 : 0)); }
    // Texts are never NULL in this schema: a null QString is stored as empty text.
    SqlQuery& bind(const QString& value);

    SqlQuery& exec();
    bool next() { return fQuery->next(); }

    int integer(int column) const { return fQuery->value(column).toInt(); }
    long double decimal(int column) const { return fQuery->value(column).toDouble(); }
    double real(int column) const { return fQuery->value(column).toDouble(); }
    bool flag(int column) const { return fQuery->value(column).toInt() != 0; }
    QString text(int column) const { return fQuery->value(column).toString(); }
    bool isNull(int column) const { return fQuery->value(column).isNull(); }

    int lastInsertId() const { return fQuery->lastInsertId().toInt(); }
    int rowsAffected() const { return fQuery->numRowsAffected(); }

private:
    const QString fSql;
    Database::StatementPool& fPool;
    std::unique_ptr<QSqlQuery> fQuery;
    int fBound = 0;
};
