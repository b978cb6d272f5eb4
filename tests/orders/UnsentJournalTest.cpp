#include "orders/journal/UnsentJournal.h"

#include "OrdersTestSupport.h"
#include "orders/journal/UnsentContent.h"
#include "orders/journal/UnsentContentWriter.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

TUnsentEntry Entry(int aDeskID, const QString& aName, const QString& aUser,
                   const QString& aContent) {
    TUnsentEntry entry;
    entry.DeskID = aDeskID;
    entry.DeskName = aName;
    entry.UserID = 2;
    entry.UserName = aUser;
    entry.Since = QDateTime(QDate(2026, 3, 7), QTime(12, 41), QTimeZone::utc());
    entry.Content = aContent;
    return entry;
}

// Reads the file's settings as any other program opening it sees them.
QString Pragma(const QString& aFile, const QString& aName) {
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

TEST(UnsentJournal, KeepsOneRowPerTableAcrossReopeningUntilCleared) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"unsent.sqlite"_s);
    {
        TUnsentJournal journal(file);
        ASSERT_TRUE(journal.IsOpen());
        EXPECT_TRUE(journal.Entries().empty());
        ASSERT_TRUE(journal.Save(Entry(8, u"8"_s, u"Petr Svoboda"_s, u"{\"a\":1}"_s)));
        ASSERT_TRUE(journal.Save(Entry(5, u"5"_s, u"Jana"_s, u"{}"_s)));
        // A later change of table 8: newer content and user, the first change's time.
        TUnsentEntry later = Entry(8, u"8"_s, u"Jana"_s, u"{\"a\":2}"_s);
        later.Since = later.Since.addSecs(600);
        ASSERT_TRUE(journal.Save(later));
    }
    TUnsentJournal reopened(file);
    ASSERT_TRUE(reopened.IsOpen());
    const auto entries = reopened.Entries();
    ASSERT_EQ(2u, entries.size());
    const auto eight = reopened.Find(8);
    ASSERT_TRUE(eight);
    EXPECT_EQ(u"{\"a\":2}"_s, eight->Content);
    EXPECT_EQ(u"Jana"_s, eight->UserName);
    EXPECT_EQ(QDateTime(QDate(2026, 3, 7), QTime(12, 41), QTimeZone::utc()), eight->Since);
    EXPECT_TRUE(reopened.Clear(8));
    EXPECT_FALSE(reopened.Find(8));
    ASSERT_EQ(1u, reopened.Entries().size());
    EXPECT_EQ(5, reopened.Entries()[0].DeskID);
    EXPECT_EQ(u"wal"_s, Pragma(file, u"journal_mode"_s));
}

TEST(UnsentJournal, ATableNameIsStoredAsTextNeverAsStatement) {
    QTemporaryDir dir;
    TUnsentJournal journal(dir.filePath(u"unsent.sqlite"_s));
    const QString name = u"8'); DELETE FROM unsent; --"_s;
    ASSERT_TRUE(journal.Save(Entry(1, u"1"_s, u"Petr"_s, u"{}"_s)));
    ASSERT_TRUE(journal.Save(Entry(8, name, u"Petr \"Obsluha\""_s, u"{}"_s)));
    ASSERT_EQ(2u, journal.Entries().size());
    EXPECT_EQ(name, journal.Find(8)->DeskName);
}

TEST(UnsentJournal, ADamagedFileIsSetAsideAndANewJournalBegun) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"unsent.sqlite"_s);
    const QByteArray garbage(4096, 'x');
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(garbage);
    }
    TUnsentJournal journal(file);
    ASSERT_TRUE(journal.IsOpen());
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_TRUE(journal.Save(Entry(8, u"8"_s, u"Petr"_s, u"{}"_s)));
    QFile kept(file + u".damaged"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(garbage, kept.readAll());
}

TEST(UnsentJournal, AJournalThatCannotBeOpenedAnswersFalseAndEmpty) {
    QTemporaryDir dir;
    TUnsentJournal journal(dir.filePath(u"missing/folder/unsent.sqlite"_s));
    EXPECT_FALSE(journal.IsOpen());
    EXPECT_FALSE(journal.Save(Entry(8, u"8"_s, u"Petr"_s, u"{}"_s)));
    EXPECT_FALSE(journal.Clear(8));
    EXPECT_FALSE(journal.Find(8));
    EXPECT_TRUE(journal.Entries().empty());
}

TEST(UnsentJournal, TheNoticeNamesTablesTimeAndUser) {
    const QDateTime now(QDate(2026, 3, 7), QTime(18, 0));
    TUnsentEntry eight = Entry(8, u"8"_s, u"Petr Svoboda"_s, {});
    eight.Since = QDateTime(QDate(2026, 3, 7), QTime(12, 41));
    TUnsentEntry bar = Entry(3, u"Bar"_s, u"Jana Malá"_s, {});
    bar.Since = QDateTime(QDate(2026, 3, 6), QTime(23, 5));
    EXPECT_EQ(u"Neodeslané změny: stůl 8 (12:41, Petr Svoboda)"_s, UnsentNotice({eight}, now));
    EXPECT_EQ(
        u"Neodeslané změny: stůl 8 (12:41, Petr Svoboda), stůl Bar (6. 3. 23:05, Jana Malá)"_s,
        UnsentNotice({eight, bar}, now));
}

TEST(UnsentContent, OnlyWhatTheServerHasNotTakenComesBackAsNewLines) {
    TDataOrderItem sent; // taken whole by the server
    sent.ID = 11;
    sent.IDProduct = 1;
    sent.Name = u"Pivo"_s;
    sent.Price = 59;
    sent.Count = 2;
    sent.ClosedCount = 2;
    TDataOrderItem more; // two more of a line the server has
    more.ID = 12;
    more.IDProduct = 2;
    more.Name = u"Kofola"_s;
    more.Price = 39;
    more.Count = 5.5L;
    more.ClosedCount = 3;
    TDataOrderItem added; // new, with a note and a discount per item
    added.IDProduct = 38;
    added.Name = u"Hermelín"_s;
    added.Price = 89;
    added.Count = 3;
    added.Note = u"bez \"cibule\"\n\\ a\tsůl"_s;
    added.IsHalf = true;
    added.DiscountCreatedBy = 1;
    added.DiscountType = u"$"_s;
    added.Discount = 10;
    added.RealDiscount = 30;
    TDataDiscount onServer;
    onServer.ID = 4;
    onServer.DiscountType = u"%"_s;
    onServer.Discount = 10;
    TDataDiscount newDiscount;
    newDiscount.DiscountType = u"$"_s;
    newDiscount.Discount = 20;

    const QString json =
        UnsentContentJson({&sent, &more, &added}, {&onServer, &newDiscount}, u"k \"oknu\""_s, true);
    const auto content = ReadUnsentContent(json);
    ASSERT_TRUE(content);
    EXPECT_EQ(3u, content->Items.size());
    EXPECT_EQ(u"k \"oknu\""_s, content->Note);
    EXPECT_TRUE(content->NoteChanged);

    const auto lines = UnsentLines(*content);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(0, lines[0]->ID);
    EXPECT_EQ(2, lines[0]->IDProduct);
    EXPECT_EQ(2.5L, lines[0]->Count);
    EXPECT_EQ(0, lines[0]->ClosedCount);
    EXPECT_EQ(38, lines[1]->IDProduct);
    EXPECT_EQ(3, lines[1]->Count);
    EXPECT_EQ(u"bez \"cibule\"\n\\ a\tsůl"_s, lines[1]->Note.str());
    EXPECT_EQ(30, lines[1]->RealDiscount);
    EXPECT_TRUE(lines[1]->IsHalf);
    EXPECT_EQ(1, lines[1]->DiscountCreatedBy);
    EXPECT_EQ(u"$"_s, lines[1]->DiscountType.str());
    const auto discounts = UnsentDiscounts(*content);
    ASSERT_EQ(1u, discounts.size());
    EXPECT_EQ(20, discounts[0]->Discount);

    EXPECT_FALSE(ReadUnsentContent(u"{\"items\":[{\"id\":"_s));
    EXPECT_FALSE(ReadUnsentContent(u"[]"_s));
}

TEST(UnsentContent, TheWriterKeepingLineTextsWritesWhatAFreshWriteWould) {
    TOwningList<TDataOrderItem> items;
    for (int id = 1; id <= 3; ++id) {
        auto item = std::make_unique<TDataOrderItem>();
        item->IDProduct = id;
        item->Name = u"Produkt %1"_s.arg(id);
        item->Price = 10 * id;
        item->Count = 1;
        items.push_back(std::move(item));
    }
    TUnsentContentWriter writer;
    const auto check = [&](const char* aStep) {
        SCOPED_TRACE(aStep);
        std::vector<const TBaseDataOrderItem*> lines;
        for (const auto& item : items)
            lines.push_back(item.get());
        EXPECT_EQ(UnsentContentJson(lines, {}, u"pozn."_s, false),
                  writer.Write(lines, {}, u"pozn."_s, false));
    };
    check("first write");
    // Each step changes one field the writer must notice; the last ones a whole line.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"count", [&] { items[1]->Count = 2; }},
        {"closed count", [&] { items[1]->ClosedCount = 2; }},
        {"fraction", [&] { items[0]->Count = 1.5L; }},
        {"note", [&] { items[2]->Note = u"bez ledu"_s; }},
        {"discount", [&] { items[2]->DiscountType = u"%"_s; }},
        {"course", [&] { items[0]->IDSubGroupX = 4; }},
        {"id from the server", [&] { items[1]->ID = 77; }},
        {"half", [&] { items[0]->IsHalf = true; }},
        {"line gone", [&] { items.erase(items.begin()); }},
        {"new line first",
         [&] { items.insert(items.begin(), std::make_unique<TDataOrderItem>()); }},
        {"another line in the same record",
         [&] {
             items[0]->IDProduct = 9;
             items[0]->Name = u"Jiný"_s;
         }},
    };
    for (const auto& [name, step] : steps) {
        step();
        check(name);
    }
}
