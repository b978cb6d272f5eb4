#include "storage/Database.h"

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
