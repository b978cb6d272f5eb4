#include "storage/Database.h"

#include "storage/Seeder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kInsert = u"INSERT INTO api_clients (login, key_hash) VALUES (?, ?)"_s;
const QString kSelect = u"SELECT key_hash FROM api_clients WHERE login = ?"_s;

QString hashOf(const Database& database, const QString& login) {
    SqlQuery query(database, kSelect);
    query.bind(login).exec();
    return query.next() ? query.text(0) : u"-"_s;
}

} // namespace

TEST(Database, AReusedStatementRunsWithItsNewValuesOnly) {
    QTemporaryDir dir;
    Database database(dir.filePath(u"test.sqlite"_s));
    SqlQuery(database, kInsert).bind(u"a"_s).bind(u"ha"_s).exec();
    SqlQuery(database, kInsert).bind(u"b"_s).bind(u"hb"_s).exec();
    EXPECT_EQ(hashOf(database, u"a"_s), u"ha"_s);
    EXPECT_EQ(hashOf(database, u"b"_s), u"hb"_s);
    EXPECT_EQ(hashOf(database, u"c"_s), u"-"_s);

    // The same statement inside a run of itself.
    SqlQuery outer(database, kSelect);
    outer.bind(u"a"_s).exec();
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(hashOf(database, u"b"_s), u"hb"_s);
    EXPECT_EQ(outer.text(0), u"ha"_s);

    // An old value never stands in for a forgotten one.
    SqlQuery forgotten(database, kInsert);
    forgotten.bind(u"d"_s);
    EXPECT_THROW(forgotten.exec(), StorageError);
    EXPECT_EQ(hashOf(database, u"d"_s), u"-"_s);
}

// What a request wrote is in the log of changes, synced, before its answer goes out.
TEST(Database, CommitsGoThroughTheWriteAheadLogSyncedEachTime) {
    QTemporaryDir dir;
    Database database(dir.filePath(u"test.sqlite"_s));
    SqlQuery mode(database, u"PRAGMA journal_mode"_s);
    ASSERT_TRUE(mode.exec().next());
    EXPECT_EQ(mode.text(0), u"wal"_s);
    SqlQuery synchronous(database, u"PRAGMA synchronous"_s);
    ASSERT_TRUE(synchronous.exec().next());
    EXPECT_EQ(synchronous.integer(0), 2); // FULL
}

// A database made before items kept their note opens with the column added.
TEST(Database, AnOlderItemsTableGetsTheNoteColumn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.sqlite"_s);
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"old"_s);
        old.setDatabaseName(path);
        ASSERT_TRUE(old.open());
        QSqlQuery create(old);
        ASSERT_TRUE(create.exec(u"CREATE TABLE items (id INTEGER PRIMARY KEY, desk_id INTEGER "
                                u"NOT NULL, order_id INTEGER NOT NULL, name TEXT NOT NULL)"_s));
        ASSERT_TRUE(
            create.exec(u"INSERT INTO items (desk_id, order_id, name) VALUES (1, 0, 'Pivo')"_s));
        old.close();
    }
    QSqlDatabase::removeDatabase(u"old"_s);

    Database database(path);
    SqlQuery query(database, u"SELECT name, note FROM items"_s);
    query.exec();
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.text(0), u"Pivo"_s);
    EXPECT_EQ(query.text(1), QString());
}

// Orders paid before payments were kept in parts were paid whole by their method.
TEST(Database, OlderOrdersGetTheirPaymentAsOnePart) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.sqlite"_s);
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"old"_s);
        old.setDatabaseName(path);
        ASSERT_TRUE(old.open());
        QSqlQuery create(old);
        ASSERT_TRUE(create.exec(u"CREATE TABLE orders (id INTEGER PRIMARY KEY, "
                                u"payment_method TEXT NOT NULL, total REAL NOT NULL)"_s));
        ASSERT_TRUE(create.exec(u"INSERT INTO orders (payment_method, total) VALUES "
                                u"('CASH', 118), ('CREDIT_CARD', 45)"_s));
        old.close();
    }
    QSqlDatabase::removeDatabase(u"old"_s);

    for (int opening = 0; opening < 2; ++opening) {
        Database database(path);
        SqlQuery query(database, u"SELECT order_id, method, amount FROM order_payments "
                                 u"ORDER BY order_id"_s);
        query.exec();
        QStringList parts;
        while (query.next())
            parts << QString::number(query.integer(0)) + u' ' + query.text(1) + u' ' +
                         QString::number(query.real(2));
        EXPECT_EQ(parts, (QStringList{u"1 CASH 118"_s, u"2 CREDIT_CARD 45"_s})) << opening;
    }
}

// Terminals would show a character outside Windows-1250 as "?": the seed is refused with the
// place, the key and the character.
TEST(Seed, TextsOutsideTheCodePageAreRefusedWithTheirPlace) {
    QFile demo(QString::fromUtf8(TAVERNICA_DEMO_SEED));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(demo.readAll());
    struct Case {
        QString from;
        QString to;
        QString expected; // in the message
    };
    const Case cases[] = {
        {u"\"Caffé latte\""_s, u"\"Caffè latte\""_s, u"products[28]: \"name\" obsahuje znak „è“"_s},
        {u"\"Teplé nápoje\""_s, u"\"Teplé nápoje ☕\""_s, u"\"description\" obsahuje znak „☕“"_s},
        {u"\"Hostinec U Zlatého Čápa\""_s, u"\"Hostinec 🍺\""_s, u"\"name\" obsahuje znak „🍺“"_s},
    };
    QTemporaryDir dir;
    {
        Database database(dir.filePath(u"demo.sqlite"_s));
        EXPECT_NO_THROW(SeedDatabase(database, demo.fileName(), 0));
    }
    int run = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(text.contains(c.from)) << c.from.toStdString();
        const QString seedPath = dir.filePath(u"seed%1.json"_s.arg(++run));
        QFile seed(seedPath);
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(QString(text).replace(c.from, c.to).toUtf8());
        seed.close();
        Database database(dir.filePath(u"db%1.sqlite"_s.arg(run)));
        try {
            SeedDatabase(database, seedPath, 0);
            ADD_FAILURE() << "accepted: " << c.to.toStdString();
        } catch (const SeedError& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
        }
        EXPECT_FALSE(IsSeeded(database));
    }
}
