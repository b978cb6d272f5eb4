/*
 * Tests how TPrinterList picks a system printer, how the unstored printer-index settings follow
 * that choice, and how empty printer settings fall back to it. UsePrinters swaps the system's
 * printer names and default for fixed lambdas, and TearDown clears that source again.
 */
#include "prints/report/PrinterList.h"

#include "PrintModuleTestSupport.h"
#include "prints/BonTicket.h"
#include "prints/OrderTicket.h"
#include "prints/report/ReportError.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

class PrinterListTest : public PrintModuleTest {
protected:
    void UsePrinters(QStringList aNames, QString aDefault) {
        GetPrinterList().SetSource([aNames] { return aNames; }, [aDefault] { return aDefault; });
    }
    void TearDown() override {
        GetPrinterList().SetSource({}, {});
        PrintModuleTest::TearDown();
    }
};

} // namespace

TEST_F(PrinterListTest, IndexSettingsFollowTheSelectedPrinterUntilStored) {
    UsePrinters({u"Kuchyně"_s, u"Bar"_s, u"Pokladna"_s}, u"Bar"_s);
    TPrinterList& printers = GetPrinterList();
    EXPECT_EQ(printers.PrinterName(), u"Bar"_s) << "the system default is selected first";
    // Before any index is stored, all three index settings read the selected printer's index, 1
    // for Bar.
    for (const char16_t* key :
         {u"BillsPrinterIndex", u"BonsPrinterIndex", u"BonsOtherProductsPrinterIndex"})
        EXPECT_EQ(GetLocalSetingInt(QString::fromUtf16(key)), 1);
    printers.SetPrinterIndex(2);
    EXPECT_EQ(GetLocalSetingInt(u"BonsPrinterIndex"_s), 2);

    SetLocalSeting(u"BillsPrinterIndex"_s, 0);
    SelectBillsPrinter();
    EXPECT_EQ(printers.PrinterName(), u"Kuchyně"_s);
    // The stored BillsPrinterIndex moves the selection to 0, and the unstored BonsPrinterIndex
    // follows it there.
    EXPECT_EQ(GetLocalSetingInt(u"BonsPrinterIndex"_s), 0) << "not stored: the selected one";

    // A stored index the system no longer has leaves the selection as it was.
    SetLocalSeting(u"BillsPrinterIndex"_s, 7);
    // Index 7 is outside the three printers: the selection stays and the reason is logged.
    SelectBillsPrinter();
    EXPECT_EQ(printers.PrinterName(), u"Kuchyně"_s);
    EXPECT_TRUE(LogHasLine(
        u"Nepodařilo se vybrat tiskárnu účtů: Tiskárna s indexem 7 v systému není (tiskáren: 3)"_s));
    EXPECT_THROW(printers.SetPrinterIndex(-1), ReportError);

    // The selection is kept by name when the system's list changes.
    UsePrinters({u"Kuchyně"_s, u"Bar"_s}, u"Bar"_s);
    printers.SetPrinterIndex(0);
    // Kuchyně stays at index 0 because it is found by name; with an empty list the index is -1 and
    // the name empty.
    UsePrinters({u"Kuchyně"_s}, QString());
    EXPECT_EQ(printers.PrinterIndex(), 0);
    UsePrinters({}, QString());
    EXPECT_EQ(printers.PrinterIndex(), -1);
    EXPECT_EQ(printers.PrinterName(), QString());
}

// With both printer settings empty, the receipt and the tickets go to the selected printer at
// index 1. The replaced status reader records which printer it was asked about.
TEST_F(PrinterListTest, AnEmptyPrinterSettingPrintsToTheSelectedPrinter) {
    const QString counter = fDir.file(u"pokladna"_s);
    UsePrinters({u"file:"_s + fDir.file(u"kuchyne"_s), u"file:"_s + counter}, QString());
    SetLocalSeting(u"BillsPrinterIndex"_s, 1);
    SelectBillsPrinter();
    SetLocalSeting(u"BillsPrinter"_s, QString());
    SetLocalSeting(u"BonsPrinter"_s, QString());
    AddItem(2, 1, 150);

    TDataModuleOrderTicket receipt;
    receipt.SetOrderItems(Bill());
    EXPECT_TRUE(receipt.Print());
    TDataModuleBonTicket tickets;
    ASSERT_TRUE(tickets.SetOrderItems(Bill()));
    QString statusAskedOf;
    tickets.StatusReader = [&statusAskedOf](const QString& aPrinter) {
        statusAskedOf = aPrinter;
        return 0;
    };
    EXPECT_TRUE(tickets.Print());

    EXPECT_EQ(statusAskedOf, u"file:"_s + counter);
    EXPECT_EQ(QDir(counter).entryList({u"*.pdf"_s}, QDir::Files).size(), 2);
    // The other printer's folder is never created.
    EXPECT_FALSE(QDir(fDir.file(u"kuchyne"_s)).exists());
    EXPECT_TRUE(LogHasLine(u"Zahajuji tisk bonu na tiskarne: file:"_s + counter));
}
