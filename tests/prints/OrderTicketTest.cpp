/*
 * Tests the order-ticket print module by building a bill in the fixture, handing the order and a
 * TBillView to TDataModuleOrderTicket, and calling Print or Preview. Each test then checks the
 * prepared document's text rows and named texts. A single module object is reused across several
 * prints in a test, so a later Print prepares pages again from the settings changed in between.
 * The checks cover line layout, VAT rows and rounding, header and footer, window mode, narrow
 * paper, stored-order reprints, template failures, the PDF output and the preview.
 */
#include "prints/OrderTicket.h"

#include "PrintModuleTestSupport.h"
#include "ReportTestSupport.h"
#include "core/DateText.h"
#include "orders/DataOrder.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture on top of PrintModuleTest, which fixes the clock, the restaurant, the cashier and the
// catalogue these tests read.
class OrderTicketTest : public PrintModuleTest {
protected:
    // PreparedPages() on this module returns whatever the last Print or Preview produced, so the
    // tests read it straight after each call.
    TDataModuleOrderTicket fTicket;

    // A bill with lines at 21, 12 and 0 % (added in a mixed order), a half
    // portion, a line discount and a discount on the whole bill.
    void FillBill() {
        // AddItem inserts at the front, so the ticket lists these lines in reverse order: Polévka,
        // Pivo, 1/2 Polévka, Guláš, Voda, as the first test expects.
        AddItem(4, 1, 20);                        // Voda, 0 %
        AddItem(2, 2, 45);                        // Guláš, 21 %
        // A negative product id marks a half portion; the catalogue entry is looked up by absolute
        // id and the line prints as "1/2 Polévka".
        AddItem(-1, 1, 40);                       // 1/2 Polévka, 12 %
        // Count 2 at 45 prints as "2 x 45 Kč" followed by its own "= 90 Kč" row.
        TDataOrderItem& beer = AddItem(3, 2, 45); // Pivo, 21 %
        beer.DiscountType = QStringLiteral("%");
        beer.Discount = 10;
        // RealDiscount is set by hand to 10 % of 90; the ticket prints it as "-9 Kč" beside the "-
        // 10 %" label.
        beer.RealDiscount = 9;
        AddItem(1, 1, 72); // Polévka, 12 %
        // A "$" discount on the whole bill becomes the "Sleva na celý účet: -50 Kč" line after the
        // item lines.
        auto discount = std::make_unique<TDataDiscount>();
        discount->DiscountType = QStringLiteral("$");
        discount->Discount = 50;
        discount->RealDiscount = 50;
        fDiscounts.push_back(std::move(discount));
    }

    // Builds a bare existing order numbered 42; the payment method is the only field the tests
    // vary, and it selects the "Placeno:" text in the footer.
    static std::unique_ptr<TDataOrder>
    Order(const QString& aPaymentMethod = QStringLiteral("CASH")) {
        auto order = std::make_unique<TDataOrder>();
        order->Exists = true;
        order->Number = 42;
        order->PaymentMethod = aPaymentMethod;
        return order;
    }

    // EXPECT rather than ASSERT, so a failed print still returns the pages for the checks that
    // follow. A later Print replaces them.
    const TPreparedDocument& PrintBill() {
        fTicket.SetOrder(*Order());
        fTicket.SetOrderItems(Bill());
        EXPECT_TRUE(fTicket.Print());
        return fTicket.PreparedPages();
    }
};

} // namespace

TEST_F(OrderTicketTest, BillLinesVatRowsAndTotal) {
    FillBill();
    const TPreparedDocument& document = PrintBill();
    const QStringList rows = document.Rows();
    const QStringList expectedLines = {
        u"Polévka\t72 Kč"_s, u"Pivo\t2 x 45 Kč"_s,    u"= 90 Kč"_s,
        u"- 10 %\t-9 Kč"_s,  u"1/2 Polévka\t40 Kč"_s, u"Guláš\t2 x 45 Kč"_s,
        u"= 90 Kč"_s,        u"Voda\t20 Kč"_s,        u"Sleva na celý účet: -50 Kč\t-50 Kč"_s,
    };
    // The item lines sit between the header and the totals, so the test finds the first one and
    // compares the run of rows that follows it.
    const qsizetype first = rows.indexOf(expectedLines.first());
    // Rows joined with '|' make the whole ticket readable in the failure message.
    ASSERT_GE(first, 0) << rows.join(u'|').toStdString();
    EXPECT_EQ(rows.mid(first, expectedLines.size()), expectedLines)
        << rows.join(u'|').toStdString();

    // 72 + 90 - 9 + 40 + 90 + 20 - 50 = 253.
    EXPECT_EQ(fTicket.GetFullPrice(), 253);
    EXPECT_TRUE(rows.contains(u"253 Kč"_s));
    // The lines give 21 %: 171, 12 %: 112, 0 %: 20; the 50 Kč off the bill is shared 28,22 /
    // 18,48 / 3,30 among them.
    const qsizetype caption = rows.indexOf(u"Sazba\tZáklad\tDPH\tCelkem"_s);
    ASSERT_GE(caption, 0);
    // Each row is worked out from the gross: 171 - 28,22 = 142,78, and 142,78 / 1,21 = 118 base
    // with 24,78 tax. For 12 %, 93,52 / 1,12 = 83,5 with 10,02 tax. The three gross amounts add up
    // to 253.
    EXPECT_EQ(rows.mid(caption + 1, 3), (QStringList{u"21 %\t118 Kč\t24,78 Kč\t142,78 Kč"_s,
                                                     u"12 %\t83,5 Kč\t10,02 Kč\t93,52 Kč"_s,
                                                     u"0 %\t16,7 Kč\t0 Kč\t16,7 Kč"_s}));
    // The final row carries the system footer text, so the ticket must end there.
    EXPECT_TRUE(rows.last().endsWith(u"Zpracováno systémem www.tavernicabar.cz"_s));
}

TEST_F(OrderTicketTest, VatTaxRoundsToCentsHalvesToEvenAndTotalToCrowns) {
    // Product 2 is at 21 %: 100 / 1,21 = 82,644, which gives a base of 82,64 and 17,36 tax.
    AddItem(2, 1, 100);
    fTicket.SetOrderItems(Bill());
    ASSERT_EQ(fTicket.DPHsElements().size(), 1u);
    ASSERT_TRUE(fTicket.Print());
    EXPECT_TRUE(fTicket.PreparedPages().Rows().contains(u"21 %\t82,64 Kč\t17,36 Kč\t100 Kč"_s));

    // Exact ties at 12 %: 0,14 Kč holds 1,5 haléř of tax (up to 2), 0,42 Kč holds 4,5 (down to 4).
    const std::pair<Extended, const char16_t*> ties[] = {
        {0.14L, u"12 %\t0,12 Kč\t0,02 Kč\t0,14 Kč"}, {0.42L, u"12 %\t0,38 Kč\t0,04 Kč\t0,42 Kč"}};
    // fItems is cleared so each tie is checked on a bill with one 12 % line.
    for (const auto& [price, row] : ties) {
        fItems.clear();
        AddItem(1, 1, price);
        fTicket.SetOrderItems(Bill());
        ASSERT_TRUE(fTicket.Print());
        EXPECT_TRUE(fTicket.PreparedPages().Rows().contains(QString::fromUtf16(row)))
            << fTicket.PreparedPages().Rows().join(u'|').toStdString();
    }

    // The total is rounded to whole crowns with halves going to the even crown: 100,5 goes down to
    // 100 and 101,5 goes up to 102.
    const std::pair<Extended, const char16_t*> totals[] = {{100.5, u"100 Kč"}, {101.5, u"102 Kč"}};
    for (const auto& [price, text] : totals) {
        fItems.clear();
        AddItem(2, 1, price);
        fTicket.SetOrderItems(Bill());
        ASSERT_TRUE(fTicket.Print());
        EXPECT_EQ(fTicket.PreparedPages().FindText(u"TotalPrice"_s)->Text(),
                  QString::fromUtf16(text));
    }
}

// Whatever the discounts and the rounding, the VAT rows and the rounding line add up to the
// total, and the lines to the total, to the haléř.
TEST_F(OrderTicketTest, VatRowsLinesAndTotalAgree) {
    // One item line of a case. percentOff 0 means no line discount.
    struct Line {
        int product; // negative: a half portion
        Extended count, price;
        Extended percentOff = 0;
    };
    // One scenario: its lines, an optional bill discount (an empty type means none), and the
    // expected total, VAT rows and rounding row.
    struct Case {
        const char* name;
        std::vector<Line> lines;
        QString billDiscountType;
        Extended billDiscount, billRealDiscount;
        QString total;
        QStringList vatRows;
        QString rounding; // empty: no rounding line
    };
    // Case one: 338 + 454 + 40,5 - 50 = 782,5. The 50 is split 20,30 / 29,70, which gives 317,7
    // and 464,8, and the total rounds to 782 with a -0,5 line. Case two: 81 + 20 - 11 = 90. Case
    // three: 60,5 rounds to 60. Case four: the 50 off is cut down to the 20 on the bill.
    const Case cases[] = {
        {"bill discount over two rates and a half portion rounded off",
         {{2, 2, 169}, {1, 1, 454}, {-1, 1, 40.5}},
         u"$"_s,
         50,
         50,
         u"782 Kč"_s,
         {u"21 %\t262,56 Kč\t55,14 Kč\t317,7 Kč"_s, u"12 %\t415 Kč\t49,8 Kč\t464,8 Kč"_s},
         u"Zaokrouhlení\t-0,5 Kč"_s},
        {"line discount and a percent off the bill",
         {{3, 2, 45, 10}, {4, 1, 20}},
         u"%"_s,
         10,
         11,
         u"90 Kč"_s,
         {u"21 %\t59,65 Kč\t12,53 Kč\t72,18 Kč"_s, u"0 %\t17,82 Kč\t0 Kč\t17,82 Kč"_s},
         {}},
        {"a half portion's price rounded to whole crowns",
         {{-1, 1, 40.5}, {4, 1, 20}},
         {},
         0,
         0,
         u"60 Kč"_s,
         {u"12 %\t36,16 Kč\t4,34 Kč\t40,5 Kč"_s, u"0 %\t20 Kč\t0 Kč\t20 Kč"_s},
         u"Zaokrouhlení\t-0,5 Kč"_s},
        {"a discount larger than the bill takes what there is",
         {{4, 1, 20}},
         u"$"_s,
         50,
         50,
         u"0 Kč"_s,
         {u"0 %\t0 Kč\t0 Kč\t0 Kč"_s},
         {}},
    };
    // SCOPED_TRACE puts the case name on every failure reported inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fItems.clear();
        fDiscounts.clear();
        for (const Line& line : c.lines) {
            TDataOrderItem& item = AddItem(line.product, line.count, line.price);
            if (line.percentOff != 0) {
                item.DiscountType = QStringLiteral("%");
                item.Discount = line.percentOff;
                // Unlike FillBill, the real discount comes from the item's own GetRealDiscount.
                item.RealDiscount = item.GetRealDiscount();
            }
        }
        if (!c.billDiscountType.isEmpty()) {
            auto discount = std::make_unique<TDataDiscount>();
            discount->DiscountType = c.billDiscountType;
            discount->Discount = c.billDiscount;
            discount->RealDiscount = c.billRealDiscount;
            fDiscounts.push_back(std::move(discount));
        }
        const QStringList rows = PrintBill().Rows();
        // This prints a second time. The check holds because the same bill prints the same total
        // again.
        EXPECT_EQ(PrintBill().FindText(u"TotalPrice"_s)->Text(), c.total);
        const qsizetype caption = rows.indexOf(u"Sazba\tZáklad\tDPH\tCelkem"_s);
        ASSERT_GE(caption, 0);
        EXPECT_EQ(rows.mid(caption + 1, c.vatRows.size()), c.vatRows)
            << rows.join(u'|').toStdString();
        EXPECT_EQ(rows.contains(c.rounding), !c.rounding.isEmpty())
            << rows.join(u'|').toStdString();
        // The substring check also catches a rounding row whose amount differs from the expected
        // text.
        EXPECT_EQ(rows.join(u'|').contains(u"Zaokrouhlení"_s), !c.rounding.isEmpty());

        // SumPrice is summed over every printed element line, so discount and rounding lines count
        // along with the items.
        Extended lines = 0;
        for (const auto& line : fTicket.OrderItemsElements())
            lines += line->SumPrice;
        Extended vat = 0;
        for (const ReceiptVat::TRate& row : fTicket.DPHsElements())
            vat += row.Price;
        Extended rounding = 0;
        // Only elements typed pitRounding count as rounding here. Adding them to the VAT rows must
        // give the rounded total.
        for (const auto& line : fTicket.OrderItemsElements())
            if (line->ItemType == OrderTicket::pitRounding)
                rounding += line->Price;
        EXPECT_NEAR(lines, fTicket.GetFullPrice(), 1e-9);
        // A 1e-9 tolerance lets these Extended sums match the total down to the haléř despite
        // floating-point error.
        EXPECT_NEAR(vat + rounding, fTicket.GetFullPrice(), 1e-9);
    }
}

TEST_F(OrderTicketTest, HeaderAndFooterBlocks) {
    // With the phone set to "0", the expected header shows no phone number.
    GetRestaurant().Phone = QStringLiteral("0");
    // With EET enabled on both the restaurant and the order, the header gains the premises number
    // and the footer gains the BKP/PKP codes and the sales mode.
    GetRestaurant().EET.Enabled = true;
    GetRestaurant().EET.IDProvoz = 11;
    AddItem(2, 1, 100);
    // The TICKET payment method prints as "Placeno: Stravenkami".
    const auto order = Order(QStringLiteral("TICKET"));
    order->EETEnabled = true;
    order->BKP = QStringLiteral("BKP-1");
    order->PKP = QStringLiteral("PKP-1");
    order->Note = QStringLiteral("Bez cibule");
    fTicket.SetOrder(*order);
    fTicket.SetOrderItems(Bill());
    ASSERT_TRUE(fTicket.Print());
    const TPreparedDocument& document = fTicket.PreparedPages();

    EXPECT_EQ(document.FindText(u"Restaurant"_s)->Text(),
              u"Restaurace U Lípy\nLípa s.r.o.\nNáměstí 12\n602 00  Brno\n\nulipy.example\n"
              "IČ: 12345678, DIČ: CZ12345678\nČíslo provozovny: 11"_s);
    EXPECT_EQ(
        document.FindText(u"Footer"_s)->Text(),
        u"Placeno: Stravenkami\n\nBKP: BKP-1\nPKP: PKP-1\nRežim tržby: Běžný režim\n\nBez "
        u"cibule\n\n"
        "Účtoval: Jana Nováková\n\nDěkujeme za návštěvu\nZpracováno systémem www.tavernicabar.cz"_s);
    EXPECT_EQ(document.FindText(u"DeskName"_s)->Text(), u"Stůl: Terasa 4"_s);
    EXPECT_EQ(document.FindText(u"OrderNumber"_s)->Text(), u"Číslo účtenky: 42"_s);
    // The fixture fixes the clock, so the printed creation time can be compared exactly.
    EXPECT_EQ(document.FindText(u"CreatedBy"_s)->Text(), RegionalDateTimeText(Clock::Now()));
    EXPECT_EQ(document.FindText(u"IDPokl"_s), nullptr) << "the cash desk number is hidden";
}

// Prints once in normal mode as a baseline, then again in window mode to measure the shift of the
// header.
TEST_F(OrderTicketTest, WindowModeStartsWithTheInvertedOrderNumber) {
    AddItem(2, 1, 100);
    fTicket.SetOrder(*Order());
    fTicket.SetOrderItems(Bill());

    ASSERT_TRUE(fTicket.Print());
    EXPECT_EQ(fTicket.PreparedPages().Rows().first(), u"Restaurace U Lípy"_s);
    EXPECT_EQ(fTicket.PreparedPages().FindText(u"OnlyOrderNumber"_s), nullptr);
    // The Restaurant text's top in normal mode, used as the reference for the window-mode shift.
    const qreal restaurantTop = fTicket.PreparedPages().FindText(u"Restaurant"_s)->Rect.top();

    SetLocalSeting(u"WindowMode"_s, true);
    ASSERT_TRUE(fTicket.Print());
    const TPreparedDocument& document = fTicket.PreparedPages();
    EXPECT_EQ(document.Rows().first(), u"42"_s);
    const TPreparedText* number = document.FindText(u"OnlyOrderNumber"_s);
    EXPECT_EQ(number->Font.Color, QColor(Qt::white));
    // std::get throws if the first item on page 0 is not a fill. The black fill behind the white
    // number is what makes it look inverted.
    const auto& fill = std::get<TPreparedFill>(document.Pages[0].Items.front());
    EXPECT_EQ(fill.Color, QColor(Qt::black));
    // The inverted number block pushes the header down by 49,13 report units.
    EXPECT_NEAR(document.FindText(u"Restaurant"_s)->Rect.top(), restaurantTop + 49.13, 0.01);
}

TEST_F(OrderTicketTest, NoVatPayerAndNarrowVariants) {
    AddItem(2, 2, 45);
    // A restaurant that does not pay VAT gets item lines but no rate table.
    GetRestaurant().Invoices.IsPayer = false;
    fTicket.SetOrderItems(Bill());
    ASSERT_TRUE(fTicket.Print());
    QStringList rows = fTicket.PreparedPages().Rows();
    EXPECT_TRUE(rows.contains(u"Guláš\t2 x 45 Kč"_s));
    EXPECT_FALSE(rows.join(u'\n').contains(u"Sazba"_s)) << "no VAT rows";
    EXPECT_DOUBLE_EQ(fTicket.PreparedPages().Pages[0].WidthMm, 80);

    // On 58 mm paper, a name is printed on its own row with the quantity and price below it.
    SetLocalSeting(u"PrintTicketWidth"_s, 58);
    GetRestaurant().Invoices.IsPayer = true;
    ASSERT_TRUE(fTicket.Print());
    const TPreparedDocument& narrow = fTicket.PreparedPages();
    EXPECT_DOUBLE_EQ(narrow.Pages[0].WidthMm, 58);
    rows = narrow.Rows();
    const qsizetype name = rows.indexOf(u"Guláš"_s);
    ASSERT_GE(name, 0) << "the name has its own line on narrow paper: "
                       << rows.join(u'|').toStdString();
    EXPECT_EQ(rows[name + 1], u"2 x 45 Kč"_s);
    // 90 / 1,21 = 74,38 base and 15,62 tax. The rate table returns once the payer flag is set
    // back.
    EXPECT_TRUE(rows.contains(u"21 %\t74,38 Kč\t15,62 Kč\t90 Kč"_s))
        << rows.join(u'|').toStdString();
    // No text may extend past 55 mm from the left edge, which is the paper width less 3 mm,
    // converted to report units.
    for (const TPreparedText* text : narrow.Texts())
        EXPECT_LE(text->Rect.right(), (58 - 3) * kReportUnitsPerMm + 0.01)
            << text->Name.toStdString();
}

// The stored order, not the catalogue nor the signed-in user: its lines with the rates they
// were priced at (here the take-away 15 % where the catalogue now says 21 %), its discount,
// total, time and cashier. A copy says so, with the time and user of the reprint.
TEST_F(OrderTicketTest, ClosedOrderPrintsAsStoredAndACopyIsMarked) {
    // The stored order is built by hand with its own desk, cashier, time, discount and total, all
    // different from the fixture's defaults.
    const auto order = Order(QStringLiteral("CREDIT_CARD"));
    order->Desk_Name = QStringLiteral("Bar 2");
    order->User_Name = QStringLiteral("Petr Malý");
    order->DateTimeLocal = EncodeDate(2026, 3, 13) + EncodeTime(21, 15, 0);
    order->DiscountType = QStringLiteral("%");
    order->Discount = 10;
    order->RealDiscount = 10;
    order->Total = 90;
    order->Items = std::make_shared<TOrderItems>();
    auto item = std::make_unique<TDataOrderItem>();
    item->IDProduct = 2;
    item->Name = QStringLiteral("Guláš");
    item->Count = 1;
    item->Price = 100;
    // The line keeps its stored 15 % even though product 2 is at 21 % in the catalogue.
    item->Vat = 15;
    item->IsTakeAway = true;
    order->Items->push_back(std::move(item));

    // The same stored order is printed as an original and then as a copy. Both must agree on
    // everything except the copy markings.
    for (const bool copy : {false, true}) {
        // This goes through the shared module from GetDataModuleOrderTicket, not the fixture's
        // fTicket.
        ASSERT_TRUE(GetDataModuleOrderTicket().PrintClosedOrder(*order, copy));
        const TPreparedDocument& document = GetDataModuleOrderTicket().PreparedPages();
        const QStringList rows = document.Rows();
        EXPECT_TRUE(rows.contains(u"Sleva na celý účet: -10%\t-10 Kč"_s));
        // 100 less 10 % is 90, and 90 / 1,15 = 78,26 base with 11,74 tax.
        EXPECT_TRUE(rows.contains(u"15 %\t78,26 Kč\t11,74 Kč\t90 Kč"_s))
            << rows.join(u'|').toStdString();
        EXPECT_EQ(document.FindText(u"TotalPrice"_s)->Text(), u"90 Kč"_s);
        EXPECT_EQ(document.FindText(u"DeskName"_s)->Text(), u"Stůl: Bar 2"_s);
        EXPECT_EQ(document.FindText(u"CreatedBy"_s)->Text(),
                  RegionalDateTimeText(order->DateTimeLocal));
        const QString footer = document.FindText(u"Footer"_s)->Text();
        EXPECT_TRUE(footer.contains(u"Placeno: Kartou\n"_s));
        EXPECT_TRUE(footer.contains(u"Účtoval: Petr Malý\n"_s)) << footer.toStdString();
        EXPECT_EQ(document.FindText(u"OrderNumber"_s)->Text(),
                  copy ? u"Číslo účtenky: 42 - KOPIE"_s : u"Číslo účtenky: 42"_s);
        // Only a copy's footer starts with the reprint line, which gives the current clock time
        // and the signed-in cashier rather than the stored ones.
        EXPECT_EQ(footer.startsWith(u"KOPIE - vytištěno "_s + RegionalDateTimeText(Clock::Now()) +
                                    u", Jana Nováková\n\n"_s),
                  copy)
            << footer.toStdString();
    }
}

TEST_F(OrderTicketTest, MissingOrBrokenTemplateFailsCleanly) {
    AddItem(2, 1, 100);
    fTicket.SetOrderItems(Bill());
    // Without its template the ticket must report failure rather than print.
    QFile::remove(fDir.file(u"OrderTicket.fr3"_s));
    EXPECT_FALSE(fTicket.Print());

    QFile broken(fDir.file(u"OrderTicket.fr3"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The XML stops inside an attribute value, so the template cannot be parsed.
    broken.write("<?xml version=\"1.0\"?>\n<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMemoView "
                 "Text=\"x</TfrxReport>");
    broken.close();
    EXPECT_FALSE(fTicket.Print());
    // A failed print leaves no PDF and writes error.log, but shows the user no message.
    EXPECT_TRUE(PrintedFiles().isEmpty());
    EXPECT_TRUE(QFile::exists(fDir.file(u"error.log"_s)));
    EXPECT_TRUE(fMessages.messages.empty()) << "a receipt failure is only logged";

    // Preview reads its own template. When that template is missing, Preview throws instead of
    // returning a result.
    QFile::remove(fDir.file(u"OrderTicketPreview.fr3"_s));
    EXPECT_ANY_THROW(fTicket.Preview()) << "the preview leaves the failure to its caller";
}

TEST_F(OrderTicketTest, PrintedReceiptReadsBackFromThePdf) {
    FillBill();
    PrintBill();
    const QStringList files = PrintedFiles();
    // The single output file is named after the ticket plus the fixed clock time, so the name can
    // be matched exactly.
    ASSERT_EQ(files, QStringList{u"Lístek_20260314-183005-000.pdf"_s});
    const QString text = PdfText(fDir.file(u"out/"_s + files.first()));
    for (const QString& expected :
         {u"Restaurace U Lípy"_s, u"Stůl: Terasa 4"_s, u"1/2 Polévka"_s, u"2 x 45 Kč"_s,
          u"Sleva na celý účet: -50 Kč"_s, u"253 Kč"_s, u"24,78 Kč"_s, u"Děkujeme za návštěvu"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
}

TEST_F(OrderTicketTest, PreviewPrintsTheOpenBillAsAProForma) {
    AddItem(2, 2, 45);
    // The fixture's note reaches the bill through Bill(), and PrintNoteOnTicket makes the ticket
    // print it.
    fNote = QStringLiteral("Stůl u okna");
    fTicket.PrintNoteOnTicket = true;
    fTicket.SetOrderItems(Bill());
    fTicket.Preview();
    const TPreparedDocument& document = fTicket.PreparedPages();
    EXPECT_EQ(document.Name, u"Náhled lístku"_s);
    const QStringList rows = document.Rows();
    EXPECT_EQ(rows.first(), u"NÁHLED ÚČTU"_s);
    EXPECT_TRUE(rows.contains(u"Guláš\t2 x 45 Kč"_s));
    EXPECT_TRUE(rows.contains(u"Stůl u okna"_s)) << rows.join(u'|').toStdString();
    EXPECT_EQ(rows.last(), u"Účtoval: Jana Nováková"_s);
    // The preview also goes to the file printer, so it leaves exactly one PDF.
    EXPECT_EQ(PrintedFiles().size(), 1);
}
