/*
 * Exercises the kitchen and bar ticket module. SetOrderItems or SetOrderItemsOther turn the bill's
 * items into print rows, and Print, PrintOther or PrintBackup fill a report template, leaving the
 * result in PreparedPages and a printed file. The fixture supplies the bill, local settings,
 * message and log capture and a wait handler. Tests use these to drive the retry paths by breaking
 * templates or blocking the output folder. Other cases cover the ticket counter, printer status
 * checks, a ticket asked for during another's wait, and the responsive wait itself.
 */
#include "prints/BonTicket.h"

#include "PrintModuleTestSupport.h"
#include "prints/report/PrinterStatus.h"
#include "prints/report/ReportError.h"

#include <QFile>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// The single message shown for any failed ticket, bar tickets included.
const QString kKitchenError =
    u"Chyba při tisku kuchyňkského bonu. Bon nebude vytištěn. Omlouváme se."_s;

class BonTicketTest : public PrintModuleTest {
protected:
    TDataModuleBonTicket fBon;

    // Every item costs 100; the group is the course, and aSubGroup is passed on as IDSubGroupX.
    TDataOrderItem& Add(int aProduct, Extended aCount, int aGroup, int aSubGroup = 0) {
        TDataOrderItem& item = AddItem(aProduct, aCount, 100);
        item.IDGroup = aGroup;
        item.IDSubGroupX = aSubGroup;
        return item;
    }

    // Drops the header rows up to the desk line so that comparisons see only the items; without
    // that line, all rows are returned.
    QStringList Rows(const TPreparedDocument& aDocument) {
        QStringList rows = aDocument.Rows();
        const qsizetype desk = rows.indexOf(u"Stůl: Terasa 4"_s);
        return desk < 0 ? rows : rows.mid(desk + 1);
    }

    void BreakTemplate(const QString& aName) {
        QFile file(fDir.file(aName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes a cut-off report document that cannot load; Truncate removes the good content
        // first.
        file.write("<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage");
    }
};

} // namespace

TEST_F(BonTicketTest, KitchenTicketByCourseWithAddOns) {
    Add(1, 1, 5);    // A: Polévka, course 5
    Add(5, 1, 5, 7); // B: Burger with its add-ons
    Add(6, 1, 5, 7); // C: Slanina, add-on of B
    Add(2, 2, 5);    // D: Guláš
    Add(7, 1, 5, 7); // Sýr, add-on of B
    Add(8, 1, 0);    // Hranolky, course 0
    Add(3, 1, 0);    // Pivo: no kitchen product
    Add(2, 0, 0);    // already sent
    fNote = QString();
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    EXPECT_EQ(fBon.DeskName, u"Terasa 4"_s);
    ASSERT_TRUE(fBon.Print());

    // Course 5 is captioned CHOD 1 and course 0 CHOD 2. Within a course the Burger follows Guláš
    // with both add-ons below it, Sýr included though it was added after Guláš. Pivo and the
    // zero-count line are left out.
    EXPECT_EQ(Rows(fBon.PreparedPages()),
              (QStringList{u"------- CHOD 1 -------"_s, u"Polévka\t1 Ks"_s, u"Guláš\t2 Ks"_s,
                           u"Burger\t1 Ks"_s, u"+Slanina\t1 Ks"_s, u"+Sýr\t1 Ks"_s,
                           u"------- CHOD 2 -------"_s, u"Hranolky\t1 Ks"_s}));
    const auto& rows = fBon.GetPrintItems();
    // Print rows include the course captions and blank spacers that Rows hides: 0 caption, 1
    // Polévka, 2 Guláš, 3 Burger, 4 Slanina, 5 Sýr, 6 spacer, 7 caption, 8 Hranolky, 9 spacer.
    EXPECT_EQ(rows[4]->Id, u"6"_s);
    EXPECT_TRUE(rows[4]->IsAddon);
    EXPECT_EQ(rows[6]->ItemType, BonTicket::pitSpace);
    EXPECT_EQ(rows.back()->ItemType, BonTicket::pitSpace);
    QStringList names;
    for (const TPreparedText* name : fBon.PreparedPages().FindTexts(u"frxDBDataset1name"_s))
        names << name->Text();
    EXPECT_TRUE(names.contains(u"   +Slanina"_s)) << "three spaces and a plus before an add-on";
    EXPECT_EQ(PrintedFiles().size(), 1);
}

// The rows the server names by their "BonPrint" position (an add-on travels inside the product
// before it), with their courses' captions, under "ZÁLOHA"; the ticket's rows stay as built.
TEST_F(BonTicketTest, ABackupTicketPrintsTheNamedRowsUnderZaloha) {
    Add(1, 1, 5);    // Polévka: row 0
    Add(5, 1, 5, 7); // Burger: row 2, with its add-ons
    Add(6, 1, 5, 7); // Slanina
    Add(2, 2, 5);    // Guláš: row 1
    Add(8, 1, 0);    // Hranolky: row 3
    fNote = QString();
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    const size_t built = fBon.GetPrintItems().size();

    // Positions follow the printed order, not the order of adding, so 2 is the Burger with its
    // Slanina and 3 is Hranolky.
    ASSERT_TRUE(fBon.PrintBackup({2, 3}));
    const QStringList rows = fBon.PreparedPages().Rows();
    EXPECT_TRUE(rows.contains(u"Stůl: ZÁLOHA Terasa 4"_s)) << rows.join(u'|').toStdString();
    EXPECT_EQ(rows.mid(rows.indexOf(u"Stůl: ZÁLOHA Terasa 4"_s) + 1),
              (QStringList{u"------- CHOD 1 -------"_s, u"Burger\t1 Ks"_s, u"+Slanina\t1 Ks"_s,
                           u"------- CHOD 2 -------"_s, u"Hranolky\t1 Ks"_s}));
    // Backup printing leaves the built rows and the desk name as they were.
    EXPECT_EQ(fBon.GetPrintItems().size(), built);
    EXPECT_EQ(fBon.DeskName, u"Terasa 4"_s);
    EXPECT_FALSE(fBon.PrintBackup({7})) << "no such row: nothing printed";
    EXPECT_EQ(PrintedFiles().size(), 1);
}

TEST_F(BonTicketTest, GroupingOffPrintsPiecesAndKeepsFractions) {
    SetLocalSeting(u"GroupProductsInPrintBons"_s, false);
    Add(2, 3, 1);
    Add(1, 1.5, 1);
    Add(8, -2, 1);
    TDataOrderItem& half = Add(-5, 1, 1);
    half.Note = QStringLiteral("bez cibule");
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    // With grouping off, a whole count splits into rows of 1 and a fraction stays one row. A
    // negative count is dropped, and product -5 prints as a half with its note in brackets.
    // Captions and spacers carry count 0.
    QStringList names;
    for (const auto& row : fBon.GetPrintItems())
        names << row->Name + u'|' + FloatToStr(row->Count);
    EXPECT_EQ(names,
              (QStringList{u"------- CHOD 1 -------|0"_s, u"Guláš|1"_s, u"Guláš|1"_s, u"Guláš|1"_s,
                           u"Polévka|1,5"_s, u"1/2 Burger(bez cibule)|1"_s, u"|0"_s}));

    SetLocalSeting(u"GroupProductsInPrintBons"_s, true);
    // The same bill rebuilt; with grouping on, the -2 line gets through.
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    EXPECT_EQ(fBon.GetPrintItems()[3]->Name, u"Hranolky"_s);
    EXPECT_EQ(fBon.GetPrintItems()[3]->Count, -2) << "a negative new count prints with grouping on";
}

TEST_F(BonTicketTest, BarTicketTakesTheOtherProductsNewestFirst) {
    Add(3, 2, 0);
    Add(1, 1, 0);
    TDataOrderItem& water = Add(4, 1, 0);
    water.Note = QStringLiteral("s ledem");
    Add(3, 1, 0, 0).ClosedCount = 1;
    EXPECT_TRUE(fBon.SetOrderItemsOther(Bill()));
    ASSERT_TRUE(fBon.PrintOther());
    // Only products with no kitchen part print, newest first, so Voda comes before Pivo; the last
    // Pivo line is fully closed, so Pivo shows only its 2.
    EXPECT_EQ(Rows(fBon.PreparedPages()),
              (QStringList{u"Voda(s ledem)\t1 Ks"_s, u"Pivo\t2 Ks"_s,
                           u"Zpracováno systémem www.tavernicabar.cz"_s}));
    EXPECT_EQ(fBon.PreparedPages().Rows().first(), u"BAR"_s);

    fItems.clear();
    Add(3, 1, 0);
    // SetOrderItems fails and clears the rows when no item goes to the kitchen.
    EXPECT_FALSE(fBon.SetOrderItems(Bill())) << "nothing for the kitchen";
    EXPECT_TRUE(fBon.GetPrintItems().empty());
}

TEST_F(BonTicketTest, TicketNumbersRunFrom000To998) {
    SetLocalSeting(u"BonCounter"_s, true);
    SetLocalSeting(u"BonNote"_s, u"Rychle prosím"_s);
    Add(2, 1, 0);
    const std::pair<int, const char16_t*> numbers[] = {{7, u"007"}, {998, u"998"}, {0, u"000"}};
    SetLocalSeting(u"BonNumber"_s, 7);
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    // Each print shows the stored number and stores the next, wrapping after 998: 7 prints 007 and
    // stores 8, the forced 998 prints 998 and stores 0, and 0 prints 000 and stores 1.
    for (const auto& [stored, printed] : numbers) {
        if (stored == 998)
            SetLocalSeting(u"BonNumber"_s, 998);
        ASSERT_TRUE(fBon.Print());
        EXPECT_EQ(fBon.PreparedPages().FindText(u"BNumber"_s)->Text(), QString::fromUtf16(printed));
        EXPECT_EQ(fBon.PreparedPages().FindText(u"Note"_s)->Text(), u"Rychle prosím"_s);
    }
    EXPECT_EQ(GetLocalSetingInt(u"BonNumber"_s), 1);

    SetLocalSeting(u"BonCounter"_s, false);
    ASSERT_TRUE(fBon.Print());
    // With the counter off, the ticket has no number field at all.
    EXPECT_EQ(fBon.PreparedPages().FindText(u"BNumber"_s), nullptr);
    EXPECT_EQ(fBon.PreparedPages().Rows().first(), u"KUCHYNĚ"_s) << "no empty number line";
}

TEST_F(BonTicketTest, PrinterInErrorPrintsNothing) {
    Add(2, 1, 0);
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    // A status carrying the error flag stops the print before any output; the user gets one
    // message, and the log holds the raw status and a result of 0.
    fBon.StatusReader = [](const QString&) { return psOffline | psError; };
    EXPECT_FALSE(fBon.Print());
    ASSERT_EQ(fMessages.messages.size(), 1u);
    EXPECT_EQ(fMessages.messages[0].second,
              u"Tiskárna bonů pravděpodobně není připavena (je offline), zkuste ji restartovat.\r"
              "!! Tento bon se nevytiskl !!"_s);
    EXPECT_TRUE(LogHasLine(u"Tiskárna není připravena, její stav je :130"_s));
    EXPECT_TRUE(LogHasLine(u"Vysledek tisku je: 0"_s));

    // A status reader that throws also aborts the print, and the bar ticket reports it with the
    // kitchen message.
    fBon.StatusReader = [](const QString&) -> int { throw ReportError(u"CUPS neodpovídá"_s); };
    EXPECT_FALSE(fBon.PrintOther());
    EXPECT_EQ(fMessages.messages.back().second, kKitchenError);
    EXPECT_TRUE(LogHasLine(
        u"Chyba při kontrole aktualniho stavu tiskarny, bon nebyl vytisknut.\rCUPS neodpovídá"_s));
    EXPECT_TRUE(PrintedFiles().isEmpty());
}

TEST_F(BonTicketTest, BrokenTemplateIsRetriedFromTheCopyAfterAWait) {
    Add(2, 1, 0);
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    std::vector<int> waits;
    SetWaitResponsiveHandler([&](int aSeconds) { waits.push_back(aSeconds); });

    // A good copy from an earlier retry is kept and used.
    QFile::copy(fDir.file(u"BonTicket.fr3"_s), fDir.file(u"copyBonTicket.fr3"_s));
    BreakTemplate(u"BonTicket.fr3"_s);
    // The load fails and the code waits 5 seconds. It cannot copy over the existing copy, since
    // QFile::copy does not overwrite, so it loads that good copy.
    EXPECT_TRUE(fBon.Print());
    EXPECT_EQ(waits, std::vector<int>{5});
    EXPECT_TRUE(
        LogHasLine(u"Nepovedlo se LoadFromFile, zkusim to zopakovat po 5s s novym souborem"_s));
    EXPECT_TRUE(LogHasLine(u"Nepovedlo se nakopirovat BonTicket.fr3"_s));
    EXPECT_TRUE(fMessages.messages.empty());

    // Without a copy the broken file is copied and fails again.
    QFile::remove(fDir.file(u"copyBonTicket.fr3"_s));
    // Now the broken template itself is copied, the copy fails to load too, and the user is told.
    EXPECT_FALSE(fBon.Print());
    EXPECT_TRUE(QFile::exists(fDir.file(u"copyBonTicket.fr3"_s)));
    EXPECT_TRUE(LogHasLine(u"Opakovaný pokus o LoadFromFile nevyšel"_s));
    ASSERT_EQ(fMessages.messages.size(), 1u);
    EXPECT_EQ(fMessages.messages[0].second, kKitchenError);

    // A missing template prints nothing and says nothing.
    QFile::remove(fDir.file(u"BonTicketBar.fr3"_s));
    fMessages.messages.clear();
    // With the bar template missing there is no retry and no message; only the first Print in this
    // test produced a file.
    EXPECT_FALSE(fBon.PrintOther());
    EXPECT_TRUE(fMessages.messages.empty());
    EXPECT_EQ(PrintedFiles().size(), 1);
}

TEST_F(BonTicketTest, TicketAskedForWhileOneWaitsPrintsAfterItWithItsOwnRows) {
    Add(2, 1, 0);
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    QFile::copy(fDir.file(u"BonTicket.fr3"_s), fDir.file(u"copyBonTicket.fr3"_s));
    BreakTemplate(u"BonTicket.fr3"_s);
    bool secondPrint = false;
    // Runs inside the first ticket's wait and builds and prints another table's ticket; once
    // secondPrint is set, later waits pass through untouched.
    SetWaitResponsiveHandler([&](int) {
        if (secondPrint)
            return; // the second ticket's own wait
        // Another table is closed while the first ticket waits to load its copy.
        fItems.clear();
        Add(1, 3, 0);
        ASSERT_TRUE(fBon.SetOrderItems(Bill(u"Salonek"_s)));
        secondPrint = fBon.Print();
    });
    EXPECT_TRUE(fBon.Print());
    EXPECT_TRUE(secondPrint);
    EXPECT_TRUE(LogHasLine(u"Tisk bonu právě probíhá, tento bon se vytiskne po něm"_s));
    QStringList tickets;
    for (const QString& file : PrintedFiles())
        tickets << PdfText(fDir.file(u"out/"_s + file)).simplified();
    ASSERT_EQ(tickets.size(), 2);
    tickets.sort();
    EXPECT_TRUE(tickets[0].contains(u"Stůl: Salonek"_s)) << tickets[0].toStdString();
    EXPECT_TRUE(tickets[0].contains(u"Polévka 3 Ks"_s)) << tickets[0].toStdString();
    EXPECT_FALSE(tickets[0].contains(u"Guláš"_s)) << tickets[0].toStdString();
    EXPECT_TRUE(tickets[1].contains(u"Stůl: Terasa 4"_s)) << tickets[1].toStdString();
    EXPECT_TRUE(tickets[1].contains(u"Guláš 1 Ks"_s)) << tickets[1].toStdString();
    EXPECT_FALSE(tickets[1].contains(u"Polévka"_s)) << tickets[1].toStdString();
}

TEST_F(BonTicketTest, FailedPrintIsRetriedOnce) {
    Add(2, 1, 0);
    ASSERT_TRUE(fBon.SetOrderItems(Bill()));
    // The printer folder cannot be made while a file stands in its way.
    QFile blocker(fDir.file(u"out"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The wait between attempts removes the blocker, so the single retry succeeds.
    SetWaitResponsiveHandler([&](int) { QFile::remove(blocker.fileName()); });
    EXPECT_TRUE(fBon.Print());
    EXPECT_TRUE(LogHasLine(u"Nepovedlo se Vytisknout bon, zkusim to zopakovat"_s));
    EXPECT_EQ(PrintedFiles().size(), 1);
    fMessages.messages.clear();

    // The folder made by the successful retry must go before the blocker file can be recreated;
    // with a handler that does nothing, both attempts fail.
    QDir(fDir.file(u"out"_s)).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetWaitResponsiveHandler([](int) {});
    EXPECT_FALSE(fBon.Print());
    EXPECT_TRUE(LogHasLine(u"Opakovaný pokus o vytisknutí bonu nevyšel"_s));
    ASSERT_EQ(fMessages.messages.size(), 1u);
    EXPECT_EQ(fMessages.messages[0].second, kKitchenError);
}

TEST(PrintWait, WaitsMoreThanTheWholeSecondsWhileEventsRun) {
    Clock::SetFixed(EncodeDate(2026, 3, 14));
    QTimer clock;
    // Each 10 ms timer tick moves the fixed clock 0.25 seconds, so the wait can end only while the
    // event loop runs.
    QObject::connect(&clock, &QTimer::timeout, [] { Clock::Advance(0.25); });
    clock.start(10);
    bool eventRan = false;
    QTimer::singleShot(0, [&] { eventRan = true; });
    const TDateTime start = Clock::Now();
    WaitResponsive(5);
    // TDateTime differences are in days, hence the conversion to seconds.
    const double waited = (Clock::Now() - start) * kSecondsPerDay;
    Clock::Reset();
    EXPECT_TRUE(eventRan);
    // Five requested seconds must take at least 6 and under 7 clock seconds.
    EXPECT_GE(waited, 6);
    EXPECT_LT(waited, 7);
}

// A line's note prints whole after the name, on one line or wrapped on narrow paper.
TEST_F(BonTicketTest, ALineNotePrintsWholeAfterTheName) {
    TDataOrderItem& dumpling = Add(2, 2, 1);
    dumpling.Name = u"Houskový knedlík"_s;
    dumpling.Note = u"bez cibule"_s;
    fNote = QString();
    // Each width gets a fresh SetOrderItems and Print; the joined lines must equal the name plus
    // the bracketed note, with nothing lost at a break.
    for (const int width : {80, 58}) {
        SetLocalSeting(u"PrintTicketWidth"_s, width);
        ASSERT_TRUE(fBon.SetOrderItems(Bill()));
        ASSERT_TRUE(fBon.Print());
        QStringList lines;
        for (const TPreparedText* name : fBon.PreparedPages().FindTexts(u"frxDBDataset1name"_s))
            for (const TPreparedTextLine& line : name->Lines)
                if (!line.Text.trimmed().isEmpty()) // the spacer row after a course
                    lines << line.Text;
        EXPECT_EQ(lines.join(u' '), u"Houskový knedlík(bez cibule)"_s) << width;
    }
}
