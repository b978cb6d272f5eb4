/*
 * Exercises TUnsentJournal, an SQLite file of unsent changes with one row per server and table.
 * Save replaces a table's row but keeps the time of its first change, and Find, Entries and Clear
 * each work within one server. Adopt turns rows of the older one-table layout into bill operations
 * for a given server. A file that is not a database is renamed aside with a .damaged suffix and
 * reported through Trouble, while a journal that cannot be opened answers every call with false or
 * empty. UnsentNotice formats entries for display.
 */
#include "orders/journal/UnsentJournal.h"

#include "OrdersTestSupport.h"
#include "TestSupport.h"
#include "orders/bill/BillOperation.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The server id most entries are filed under; other tests pass a second id to show servers are
// kept apart.
const QString kServer = u"a7c1-restaurace"_s;

// Builds an entry with user 2 and a fixed UTC Since, so tests vary only table, name, user,
// operations and server.
TUnsentEntry Entry(int aDeskID, const QString& aName, const QString& aUser,
                   const QString& aOperations, const QString& aServer = kServer) {
    TUnsentEntry entry;
    entry.ServerID = aServer;
    entry.DeskID = aDeskID;
    entry.DeskName = aName;
    entry.UserID = 2;
    entry.UserName = aUser;
    entry.Since = QDateTime(QDate(2026, 3, 7), QTime(12, 41), QTimeZone::utc());
    entry.Operations = aOperations;
    return entry;
}

// Reads the file's settings as any other program opening it sees them.
QString Pragma(const QString& aFile, const QString& aName) {
    // Uses its own named connection. The block ends, destroying db and query, before
    // removeDatabase, which Qt expects for a connection no longer referenced. A failed open or
    // query leaves the value empty.
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"pragma-reader"_s);
        db.setDatabaseName(aFile);
        db.open();
        QSqlQuery query(db);
        if (query.exec(u"PRAGMA "_s + aName) && query.next())
            value = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"pragma-reader"_s);
    return value;
}

} // namespace

// After two saves of table 8 and one of table 5, the reopened file must show two rows, with table
// 8 holding the newer content and user.
TEST(UnsentJournal, KeepsOneRowPerTableAcrossReopeningUntilCleared) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"unsent.sqlite"_s);
    {
        TUnsentJournal journal(file);
        ASSERT_TRUE(journal.IsOpen());
        EXPECT_TRUE(journal.Entries(kServer).empty());
        EXPECT_TRUE(journal.Trouble().isEmpty());
        ASSERT_TRUE(journal.Save(Entry(8, u"8"_s, u"Petr Svoboda"_s, u"{\"a\":1}"_s)));
        ASSERT_TRUE(journal.Save(Entry(5, u"5"_s, u"Jana"_s, u"{}"_s)));
        // A later change of table 8: newer content and user, the first change's time.
        TUnsentEntry later = Entry(8, u"8"_s, u"Jana"_s, u"{\"a\":2}"_s);
        // This save is ten minutes after the first, yet the reopened row still reports the first
        // Since, so Save keeps the original time.
        later.Since = later.Since.addSecs(600);
        ASSERT_TRUE(journal.Save(later));
        // Unsent bills name tables and staff: the terminal's user's only, its log file too.
        for (const QString& name : QStringList{file, file + u"-wal"_s})
            EXPECT_EQ(UnixMode(name), 0600) << name.toStdString();
    }
    // A second object opened on the same file proves the rows outlive the first one.
    TUnsentJournal reopened(file);
    ASSERT_TRUE(reopened.IsOpen());
    const auto entries = reopened.Entries(kServer);
    ASSERT_EQ(2u, entries.size());
    const auto eight = reopened.Find(kServer, 8);
    ASSERT_TRUE(eight);
    EXPECT_EQ(u"{\"a\":2}"_s, eight->Operations);
    EXPECT_EQ(u"Jana"_s, eight->UserName);
    EXPECT_EQ(QDateTime(QDate(2026, 3, 7), QTime(12, 41), QTimeZone::utc()), eight->Since);
    EXPECT_TRUE(reopened.Clear(kServer, 8));
    EXPECT_FALSE(reopened.Find(kServer, 8));
    ASSERT_EQ(1u, reopened.Entries(kServer).size());
    EXPECT_EQ(5, reopened.Entries(kServer)[0].DeskID);
    // A separate connection sees WAL mode, so the setting is stored in the file itself.
    EXPECT_EQ(u"wal"_s, Pragma(file, u"journal_mode"_s));
}

// The name looks like an SQL statement. Two rows remaining and the name reading back verbatim show
// it is stored as a value, and a user name with double quotes saves as well.
TEST(UnsentJournal, ATableNameIsStoredAsTextNeverAsStatement) {
    QTemporaryDir dir;
    TUnsentJournal journal(dir.filePath(u"unsent.sqlite"_s));
    const QString name = u"8'); DELETE FROM unsent; --"_s;
    ASSERT_TRUE(journal.Save(Entry(1, u"1"_s, u"Petr"_s, u"{}"_s)));
    ASSERT_TRUE(journal.Save(Entry(8, name, u"Petr \"Obsluha\""_s, u"{}"_s)));
    ASSERT_EQ(2u, journal.Entries(kServer).size());
    EXPECT_EQ(name, journal.Find(kServer, 8)->DeskName);
}

// Table 8 of one restaurant's server is not table 8 of another's.
TEST(UnsentJournal, EachServerHasItsOwnTables) {
    // Table 8 is saved under two servers. Each Find returns its own operations, Entries counts
    // only kServer's row, and clearing one leaves the other.
    QTemporaryDir dir;
    TUnsentJournal journal(dir.filePath(u"unsent.sqlite"_s));
    ASSERT_TRUE(journal.Save(Entry(8, u"8"_s, u"Petr"_s, u"[1]"_s)));
    ASSERT_TRUE(journal.Save(Entry(8, u"8"_s, u"Jana"_s, u"[2]"_s, u"127.0.0.9:3333"_s)));
    EXPECT_EQ(journal.Find(kServer, 8)->Operations, u"[1]"_s);
    EXPECT_EQ(journal.Find(u"127.0.0.9:3333"_s, 8)->Operations, u"[2]"_s);
    ASSERT_EQ(journal.Entries(kServer).size(), 1u);
    EXPECT_TRUE(journal.Clear(kServer, 8));
    EXPECT_TRUE(journal.Find(u"127.0.0.9:3333"_s, 8));
}

TEST(UnsentJournal, ADamagedFileIsSetAsideAndANewJournalBegun) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"unsent.sqlite"_s);
    // 4096 bytes that do not form an SQLite database.
    const QByteArray garbage(4096, 'x');
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(garbage);
    }
    // Opening still succeeds: the journal starts empty and accepts saves, while the old bytes sit
    // unchanged in file + ".damaged".
    TUnsentJournal journal(file);
    ASSERT_TRUE(journal.IsOpen());
    EXPECT_TRUE(journal.Entries(kServer).empty());
    EXPECT_TRUE(journal.Save(Entry(8, u"8"_s, u"Petr"_s, u"{}"_s)));
    QFile kept(file + u".damaged"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(garbage, kept.readAll());
    // The waiter is to be told, with where the file is and that nothing could be saved.
    EXPECT_TRUE(journal.Trouble().contains(file + u".damaged"_s))
        << journal.Trouble().toStdString();
    EXPECT_TRUE(journal.Trouble().contains(u"Nic z něj nešlo zachránit"_s));
}

// A journal of the time before operations: each table's unsent items come back as additions,
// for the server the next sign-in reaches.
TEST(UnsentJournal, RowsOfTheOldJournalBecomeOperations) {
    // Builds the older layout by hand: desk_id as the only key and the whole table state as JSON
    // in content. It holds three beers of which two are closed, a fixed discount of 20 and a note.
    QTemporaryDir dir;
    const QString file = dir.filePath(u"unsent.sqlite"_s);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"old-journal"_s);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(
            u"CREATE TABLE unsent (desk_id INTEGER PRIMARY KEY, desk_name TEXT NOT NULL, user_id "
            u"INTEGER NOT NULL, user_name TEXT NOT NULL, since TEXT NOT NULL, saved_at TEXT NOT "
            u"NULL, content TEXT NOT NULL)"_s));
        ASSERT_TRUE(query.exec(
            uR"(INSERT INTO unsent VALUES (8, '8', 2, 'Petr', '2026-03-07T12:41:00.000Z', '',
            '{"items":[{"id":"11","product_id":"1","name":"Pivo","price":"59","count":"3",)"
            uR"("closed_count":"2","in_stocks":"0"}],"discounts":[{"id":"0",)"
            uR"("discount_type":"$","discount":"20"}],"note":"u okna","note_changed":true}'))"_s));
    }
    // Removed only after the block has destroyed db and query.
    QSqlDatabase::removeDatabase(u"old-journal"_s);

    TUnsentJournal journal(file);
    ASSERT_TRUE(journal.IsOpen());
    // Old rows are not listed until Adopt assigns them to a server.
    EXPECT_TRUE(journal.Entries(kServer).empty());
    journal.Adopt(kServer);
    const std::vector<TUnsentEntry> entries = journal.Entries(kServer);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].UserName, u"Petr"_s);
    const auto operations = ReadOperations(entries[0].Operations);
    ASSERT_TRUE(operations);
    ASSERT_EQ(operations->size(), 3u);
    // The addition is count 3 minus closed_count 2, giving 1. The discount and the note follow as
    // operations of their own.
    EXPECT_EQ((*operations)[0].Kind, TBillOperation::TKind::AddProduct);
    EXPECT_EQ((*operations)[0].Count, 1); // the one beer the server had not taken
    EXPECT_EQ((*operations)[0].Line->Name.str(), u"Pivo"_s);
    EXPECT_EQ((*operations)[1].Kind, TBillOperation::TKind::DeskDiscount);
    EXPECT_EQ((*operations)[1].Value, 20);
    EXPECT_EQ((*operations)[2].Kind, TBillOperation::TKind::DeskNote);
    EXPECT_EQ((*operations)[2].Text, u"u okna"_s);
}

// The folder does not exist, so nothing can be created, and every call reports false or empty
// instead of failing.
TEST(UnsentJournal, AJournalThatCannotBeOpenedAnswersFalseAndEmpty) {
    QTemporaryDir dir;
    TUnsentJournal journal(dir.filePath(u"missing/folder/unsent.sqlite"_s));
    EXPECT_FALSE(journal.IsOpen());
    EXPECT_FALSE(journal.Save(Entry(8, u"8"_s, u"Petr"_s, u"{}"_s)));
    EXPECT_FALSE(journal.Clear(kServer, 8));
    EXPECT_FALSE(journal.Find(kServer, 8));
    EXPECT_TRUE(journal.Entries(kServer).empty());
}

// With now at 18:00, an entry from the same day shows only its time, while one from the previous
// day also shows day and month. Entries are joined with commas in the order given.
TEST(UnsentJournal, TheNoticeNamesTablesTimeAndUser) {
    const QDateTime now(QDate(2026, 3, 7), QTime(18, 0));
    TUnsentEntry eight = Entry(8, u"Stůl 8"_s, u"Petr Svoboda"_s, {});
    eight.Since = QDateTime(QDate(2026, 3, 7), QTime(12, 41));
    TUnsentEntry bar = Entry(3, u"Bar"_s, u"Jana Malá"_s, {});
    bar.Since = QDateTime(QDate(2026, 3, 6), QTime(23, 5));
    EXPECT_EQ(u"Neodeslané změny: Stůl 8 (12:41, Petr Svoboda)"_s, UnsentNotice({eight}, now));
    EXPECT_EQ(u"Neodeslané změny: Stůl 8 (12:41, Petr Svoboda), Bar (6. 3. 23:05, Jana Malá)"_s,
              UnsentNotice({eight, bar}, now));
}
