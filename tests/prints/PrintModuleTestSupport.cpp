/*
 * Shared fixture for print-module tests. SetUp fixes the clock, copies every report template into
 * the work directory, sends all three printers to PDF files in "out", and fills in the global
 * restaurant, cashier and an eight-product catalogue. Tests build bills with AddItem, fDiscounts
 * and fNote, and Bill() turns them into the view the print modules take. TearDown resets the
 * global state that SetUp and the tests change.
 */
#include "PrintModuleTestSupport.h"

#include <QFile>

void PrintModuleTest::SetUp() {
    // A fixed clock makes the printed times and the PDF file names predictable.
    Clock::SetFixed(EncodeDate(2026, 3, 14) + EncodeTime(18, 30, 5));
    const QDir templates(QStringLiteral(TAVERNICA_REPORTS_DIR));
    for (const QString& name : templates.entryList({QStringLiteral("*.fr3")}, QDir::Files))
        CopyTemplate(name);
    // The "file:" printer writes PDFs into the work directory's "out" folder, which PrintedFiles
    // lists.
    const QString printer = QStringLiteral("file:") + fDir.file(QStringLiteral("out"));
    for (const char* key : {"BillsPrinter", "BonsPrinter", "BonsOtherProductsPrinter"})
        SetLocalSeting(QString::fromLatin1(key), printer);

    TDataRestaurant& restaurant = GetRestaurant();
    // The restaurant is global, so it is cleared first to drop anything a previous test left
    // behind.
    restaurant.ClearData();
    restaurant.Name = QStringLiteral("Restaurace U Lípy");
    restaurant.Invoices.Name = QStringLiteral("Lípa s.r.o.");
    restaurant.Street = QStringLiteral("Náměstí 12");
    restaurant.Zip = QStringLiteral("602 00");
    restaurant.City = QStringLiteral("Brno");
    restaurant.Phone = QStringLiteral("+420 777 123 456");
    restaurant.WWW = QStringLiteral("ulipy.example");
    restaurant.Invoices.IC = QStringLiteral("12345678");
    restaurant.Invoices.DIC = QStringLiteral("CZ12345678");
    restaurant.Invoices.IsPayer = true;
    // The catalogue's FULL, REDUCED and NONE VAT types map to these 21, 12 and 0 % rates.
    restaurant.VatFull = 21;
    restaurant.VatReduced = 12;
    restaurant.VatNone = 0;
    GetUser().Name = QStringLiteral("Jana Nováková");

    // The catalogue is a function-local static shared by every test, so it is emptied before being
    // refilled.
    Catalogue().clear();
    AddProduct(1, QStringLiteral("Polévka"), QStringLiteral("REDUCED"), true);
    AddProduct(2, QStringLiteral("Guláš"), QStringLiteral("FULL"), true);
    AddProduct(3, QStringLiteral("Pivo"), QStringLiteral("FULL"), false);
    AddProduct(4, QStringLiteral("Voda"), QStringLiteral("NONE"), false);
    AddProduct(5, QStringLiteral("Burger"), QStringLiteral("FULL"), true);
    AddProduct(6, QStringLiteral("Slanina"), QStringLiteral("FULL"), true);
    AddProduct(7, QStringLiteral("Sýr"), QStringLiteral("FULL"), true);
    AddProduct(8, QStringLiteral("Hranolky"), QStringLiteral("REDUCED"), true);
}

// Undoes every global change SetUp or a test can make: the wait handler, the product cache, the
// catalogue, the restaurant, the cashier and the clock.
void PrintModuleTest::TearDown() {
    SetWaitResponsiveHandler({});
    GetProductsCache().Clear();
    Catalogue().clear();
    GetRestaurant().ClearData();
    GetUser().Name = QString();
    Clock::Reset();
}

std::vector<std::unique_ptr<TDataProduct>>& PrintModuleTest::Catalogue() {
    static std::vector<std::unique_ptr<TDataProduct>> products;
    return products;
}

void PrintModuleTest::AddProduct(int aId, const QString& aName, const QString& aVatType,
                                 bool aAutoPrint) {
    auto product = std::make_unique<TDataProduct>();
    product->Exists = true;
    product->ID = aId;
    product->Name = aName;
    product->VatNormal = aVatType;
    product->VatTakeAway = aVatType;
    product->OnTableClose = aAutoPrint;
    Catalogue().push_back(std::move(product));
    // The cache is saved again from the whole catalogue after each addition, so lookups can see
    // every product added so far.
    GetProductsCache().Save(Catalogue());
}

// The product is found by absolute id, so a half portion (negative id) gets the product's name and
// normal, non-take-away VAT. An unknown id leaves the name and VAT unset. The item goes to the
// front of fItems, and the returned reference stays valid until fItems is cleared.
TDataOrderItem& PrintModuleTest::AddItem(int aProductId, Extended aCount, Extended aPrice,
                                         Extended aClosedCount) {
    auto item = std::make_unique<TDataOrderItem>();
    item->Exists = true;
    item->IDProduct = aProductId;
    for (const auto& product : Catalogue())
        if (product->ID == std::abs(aProductId)) {
            item->Name = product->Name.str();
            item->Vat = product->GetVat(false);
        }
    item->IsHalf = aProductId < 0;
    item->Count = aCount;
    item->ClosedCount = aClosedCount;
    item->Price = aPrice;
    fItems.insert(fItems.begin(), std::move(item));
    return *fItems.front();
}

// The view holds raw pointers into fItems and fDiscounts, so it must not outlive them or be used
// after they are cleared.
TBillView PrintModuleTest::Bill(const QString& aDeskName) const {
    TBillView bill;
    for (const auto& item : fItems)
        bill.Items.push_back(item.get());
    for (const auto& discount : fDiscounts)
        bill.Discounts.push_back(discount.get());
    bill.DeskName = aDeskName;
    bill.Note = fNote;
    return bill;
}

void PrintModuleTest::CopyTemplate(const QString& aName) const {
    const QString target = fDir.file(aName);
    // QFile::copy does not overwrite an existing file, so an old or damaged template is removed
    // first.
    QFile::remove(target);
    QFile::copy(QDir(QStringLiteral(TAVERNICA_REPORTS_DIR)).filePath(aName), target);
}

QStringList PrintModuleTest::PrintedFiles() const {
    // Sorted by name, so a test can compare the list exactly.
    return QDir(fDir.file(QStringLiteral("out")))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// Matches on the end of each log line, so any text before the message does not affect the match.
bool PrintModuleTest::LogHasLine(const QString& aText) const {
    for (const QString& line : ReadLogLines())
        if (line.endsWith(aText))
            return true;
    return false;
}
