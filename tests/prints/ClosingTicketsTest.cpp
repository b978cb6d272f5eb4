/*
 * Checks the shift-closing, closing tally and stock-taking tickets. Each module takes its data
 * through SetItems or SetValues, and Print renders its template. The tests then compare the
 * PreparedPages rows, geometry and log lines. Removing or swapping a template file in the
 * fixture's folder drives the failure paths.
 */
#include "PrintModuleTestSupport.h"
#include "ReportTestSupport.h"
#include "core/DateText.h"
#include "prints/OrdersDeadlineSlipTicket.h"
#include "prints/OrdersDeadlineTicket.h"
#include "prints/StockTakingTicket.h"
#include "prints/TicketCounts.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

class ClosingTicketsTest : public PrintModuleTest {};

// Builds one existing cancelled item with a fixed creation time, so its printed time line can be
// computed from CreatedAt.
std::unique_ptr<TDataStorno> Storno(const QString& aName, Extended aCount, Extended aPrice,
                                    bool aToWareHouse) {
    auto storno = std::make_unique<TDataStorno>();
    storno->Exists = true;
    storno->Name = aName;
    storno->Count = aCount;
    storno->Price = aPrice;
    storno->ToWareHouse = aToWareHouse;
    storno->CreatedAt = EncodeDate(2026, 3, 14) + EncodeTime(17, 5, 0);
    return storno;
}

} // namespace

TEST_F(ClosingTicketsTest, DayClosingListsSumsAndEveryCancelledItem) {
    TDataModuleOrdersDeadlineTicket ticket;
    TOwningList<TDataStorno> stornos;
    stornos.push_back(Storno(u"Guláš"_s, 2, 35, true));
    // The null entry is skipped: only three cancellations print, and stornos[1] is never read.
    stornos.push_back(nullptr);
    stornos.push_back(Storno(u"Pivo"_s, 1, 45, false));
    stornos.push_back(Storno(u"Voda"_s, 0.5, 20, false));
    ticket.SetItems(stornos);
    ticket.SetValues({.SumCash = 800,
                      .SumCreditCard = 400,
                      .SumFoodVouchers = 50.5,
                      .SumComplete = 1250.5,
                      .SumNotPayed = 120,
                      .SumGratis = 0,
                      .SumDeliveryNormal = 1000,
                      .SumDeliveryTakeAway = 250.5,
                      .SumStornoCount = 3,
                      .SumStorno = 135,
                      .OrdersCount = 17});
    // This terminal's tickets since its last closing.
    for (int i = 0; i < 4; ++i)
        TicketCounts::Count(TicketCounts::TKind::Kitchen);
    TicketCounts::Count(TicketCounts::TKind::Other);
    // The four kitchen tickets and one other ticket counted above show up as the two
    // printed-ticket counts.
    ASSERT_TRUE(ticket.Print());

    const QStringList rows = ticket.PreparedPages().Rows();
    // Each cancellation takes two rows: the name with count times price, then its time with Ano or
    // Ne from ToWareHouse; the half-piece Voda prints 0,5.
    const QStringList expected = {
        u"UZÁVĚRKA SMĚNY"_s,
        RegionalDateTimeText(Clock::Now()) + u"\tJana Nováková"_s,
        u"Hotově:\t800 Kč"_s,
        u"Platební kartou:\t400 Kč"_s,
        u"Stravenky:\t50,5 Kč"_s,
        u"Na účet podniku:\t0 Kč"_s,
        u"Celkem:\t1250,5 Kč"_s,
        u"Na místě:\t1000 Kč"_s,
        u"S sebou / rozvoz:\t250,5 Kč"_s,
        u"Nezaplacené účty:\t120 Kč"_s,
        u"Vytištěno kuch. bonů\t4"_s,
        u"Vytištěno ostatních bonů:\t1"_s,
        u"Storna hodnota:\t135 Kč"_s,
        u"Storna celkem:\t3 ks"_s,
        u"Počet účtů:\t17"_s,
        u"Přehled storen:"_s,
        u"Položka\tPočet x cena"_s,
        u"Čas storna\tNa sklad"_s,
        u"Guláš\t2 x 35 Kč"_s,
        RegionalDateTimeText(stornos[0]->CreatedAt) + u"\tAno"_s,
        u"Pivo\t1 x 45 Kč"_s,
        RegionalDateTimeText(stornos[2]->CreatedAt) + u"\tNe"_s,
        u"Voda\t0,5 x 20 Kč"_s,
        RegionalDateTimeText(stornos[3]->CreatedAt) + u"\tNe"_s,
        u"Zpracováno systémem www.tavernicabar.cz"_s,
    };
    EXPECT_EQ(rows, expected);

    ticket.SetItems({});
    ASSERT_TRUE(ticket.Print());
    const QStringList empty = ticket.PreparedPages().Rows();
    // With no cancellations, the header and both column-caption rows stay, and the footer follows
    // three rows after the header.
    EXPECT_EQ(empty[empty.indexOf(u"Přehled storen:"_s) + 3],
              u"Zpracováno systémem www.tavernicabar.cz"_s);
}

TEST_F(ClosingTicketsTest, DayClosingPrintedTwiceAtNarrowWidthGivesTheSameTicket) {
    SetLocalSeting(u"PrintTicketWidth"_s, 58);
    SetLocalSeting(u"PrintFontSize"_s, 3);
    TDataModuleOrdersDeadlineTicket& ticket = GetDataModuleOrdersDeadlineTicket();
    TOwningList<TDataStorno> stornos;
    stornos.push_back(Storno(u"Guláš"_s, 2, 35, true));
    ticket.SetItems(stornos);
    ticket.SetValues({.SumCash = 100,
                      .SumComplete = 100,
                      .SumDeliveryNormal = 100,
                      .SumStornoCount = 1,
                      .SumStorno = 70});
    ASSERT_TRUE(ticket.Print());
    // A copy of the first result is compared with the second, so any state left by the first print
    // would show as a difference.
    const TPreparedDocument first = ticket.PreparedPages();
    ASSERT_TRUE(ticket.Print());
    EXPECT_EQ(ticket.PreparedPages(), first);
    // The page width follows PrintTicketWidth.
    EXPECT_DOUBLE_EQ(first.Pages[0].WidthMm, 58);
    EXPECT_EQ(first.FindText(u"SumCash"_s)->Font.Height, -12) << "9 units + 2 points";
    EXPECT_EQ(PrintedFiles().size(), 2);
}

TEST_F(ClosingTicketsTest, TallyTicketFitsItsColumnsToThePaper) {
    TDataModuleOrdersDeadlineSlipTicket& slip = GetDataModuleOrdersDeadlineSlipTicket();
    // The arguments come in the order the rows show: total 1250,5, cash 800, cards 400, vouchers
    // 50,5.
    slip.SetValues(1250.5, 800, 400, 50.5);
    ASSERT_TRUE(slip.Print());
    const TPreparedDocument& document = slip.PreparedPages();
    const QStringList rows = document.Rows();
    EXPECT_EQ(
        rows.mid(0, 7),
        (QStringList{u"VÝČETKA UZÁVĚRKY"_s, u"Datum:\t"_s + RegionalDateTimeText(Clock::Now()),
                     u"Zaměstnanec:\tJana Nováková"_s, u"Uzávěrka:\t1250,5 Kč"_s,
                     u"Hotovost:\t800 Kč"_s, u"Karty:\t400 Kč"_s, u"Stravenky:\t50,5 Kč"_s}));
    EXPECT_TRUE(rows.contains(u"Spropitné ____%:"_s));
    EXPECT_DOUBLE_EQ(document.Pages[0].WidthMm, 80);
    // Each column is half of the 80 mm paper less a 3 mm margin on both sides, at 3.77953 units
    // per mm: 37 mm, about 139.8 units.
    const qreal half = (80 - 6) / 2.0 * 3.77953;
    const TPreparedText* right = document.FindText(u"Right3"_s);
    // The right column starts after the left margin plus one column width.
    EXPECT_NEAR(right->Rect.left(), 3 * kReportUnitsPerMm + half, 0.01);
    EXPECT_NEAR(right->Rect.width(), half, 0.01);
    EXPECT_NEAR(document.FindText(u"Title"_s)->Rect.width(), 2 * half, 0.01);
    // Four frame lines for each of 29 cells.
    EXPECT_EQ(document.Lines().size(), 4u * 29) << "every cell is framed";
    EXPECT_TRUE(LogHasLine(u"3- Vysledek tisku: -1"_s));

    // A stock-taking design is copied in under the tally's name. It loads, but the page the tally
    // looks for is missing, so Print fails and the error log names that page.
    QFile::copy(fDir.file(u"StockTaking.fr3"_s), fDir.file(u"tally.fr3"_s));
    QFile::remove(fDir.file(u"OrdersDeadlineSlipTicket.fr3"_s));
    QFile::copy(fDir.file(u"tally.fr3"_s), fDir.file(u"OrdersDeadlineSlipTicket.fr3"_s));
    EXPECT_FALSE(slip.Print()) << "a design without the page ReportPage";
    EXPECT_TRUE(ReadLogFile(fDir.file(u"error.log"_s)).contains(u"ReportPgae"_s));
}

TEST_F(ClosingTicketsTest, StockTakingMarksShortfallsBeyondTheTolerance) {
    TOwningList<TDataStockCategory> categories;
    for (const auto& [id, name] :
         {std::pair{1, u"Nápoje"_s}, std::pair{2, u"Maso"_s}, std::pair{3, u"Sýry"_s}}) {
        auto category = std::make_unique<TDataStockCategory>();
        category->ID = id;
        category->Name = name;
        categories.push_back(std::move(category));
    }
    TOwningList<TDataStockProduct> products;
    const auto product = [&](int aId, int aCategory, const QString& aName, const QString& aUnits) {
        auto stock = std::make_unique<TDataStockProduct>();
        stock->ID = aId;
        stock->CategoryID = aCategory;
        stock->Name = aName;
        stock->Units = aUnits;
        stock->RealQuantity = 10;
        // Every product expects 10 with a tolerance of 5, which the marks below treat as a
        // percentage.
        stock->Tolerancy = 5;
        products.push_back(std::move(stock));
    };
    product(1, 1, u"Rum"_s, u"l"_s);
    product(2, 1, u"Gin"_s, u"l"_s);
    product(3, 1, u"Vodka"_s, u"l"_s);
    product(4, 2, u"Hovězí"_s, u"kilogramy v balení po pěti"_s);
    product(5, 3, u"Eidam"_s, u"kg"_s);
    product(6, 1, u"Tonic"_s, u"l"_s);
    product(7, 1, u"Víno"_s, u"l"_s);
    // As the expected rows show, the values go by product ID with entry 0 unused: Rum 9,5, Gin
    // 9,4, Vodka 12, Hovězí 9,6. Eidam's 0, Tonic's empty entry and Víno's abc leave those
    // products off the ticket.
    const QStringList values = {u""_s,    u"9,5"_s, u"9,4"_s, u"12"_s,
                                u"9,6"_s, u"0"_s,   u""_s,    u"abc"_s};

    TDataModuleStockTakingTicket& ticket = GetDataModuleStockTakingTicket();
    ticket.SetValues(categories, products, values);
    ASSERT_TRUE(ticket.Print());
    const QStringList rows = ticket.PreparedPages().Rows();
    // Rum's -0,5 is exactly 5 % and unmarked, Gin's -0,6 is 6 % and gets CHYBA, and Vodka's
    // surplus of 2 is not marked.
    EXPECT_EQ(rows.mid(2, 9),
              (QStringList{u"Nápoje"_s, u"Rum\t9,5 l"_s, u"očekáváno 10 l, rozdíl -0,5 l"_s,
                           u"Gin (CHYBA)\t9,4 l"_s, u"očekáváno 10 l, rozdíl -0,6 l"_s,
                           u"Vodka\t12 l"_s, u"očekáváno 10 l, rozdíl 2 l"_s, u"Maso"_s,
                           u"Hovězí\t9,6 kilogramy v balení"_s}))
        << rows.join(u'|').toStdString();
    const auto& items = ticket.PrintItems();
    // Units longer than 20 characters are cut, and the cut form is used in the difference line
    // too.
    EXPECT_EQ(items[items.size() - 2]->Units.str(), u"kilogramy v balení p"_s)
        << "cut to 20 characters";
    EXPECT_EQ(items.back()->Name.str(),
              u"   očekáváno 10 kilogramy v balení p, rozdíl -0,4 kilogramy v balení p"_s);
    EXPECT_EQ(rows.last(), u"Zpracováno systémem www.tavernicabar.cz"_s)
        << "no cheese: Sýry has no heading";
    EXPECT_EQ(rows.first(), u"INVENTURA"_s);
    EXPECT_TRUE(ticket.PrintItems()[0]->Name.isEmpty()) << "a blank line before each category";

    QFile::remove(fDir.file(u"StockTaking.fr3"_s));
    // Without its template, Print fails and logs the module and the missing file name.
    EXPECT_FALSE(ticket.Print());
    EXPECT_TRUE(LogHasLine(
        u"Error (TDataModuleStockTakingTicket.Print): Soubor sestavy StockTaking.fr3 neexistuje"_s));
}
