/*
 * Builds and prints the receipt for an open bill or for a stored closed order. Either
 * SetOrderItems overload clears the rows, fills the line rows and the per-line VAT input, appends
 * the bill discounts and fixes the total; then SplitVat derives the VAT rows, trims the bill
 * discounts and may add a rounding line. During preparation the report pulls its data through
 * callbacks set in the constructor: two user datasets step through the line and VAT vectors by
 * record number, and GetValue answers named fields. A recursive mutex held by every public entry
 * lets PrintClosedOrder run SetOrder, SetOrderItems and Print as one locked step.
 */
#include "prints/OrderTicket.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SharedFiles.h"
#include "prints/PrintClasses.h"
#include "prints/PrintErrors.h"
#include "records/DataProduct.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"

#include <algorithm>
#include <cmath>

using namespace OrderTicket;

namespace {

const QString kCurrency = QStringLiteral(" Kč");
// Half a unit of slack: an object whose top lies up to 0.5 above the hidden memo's bottom still
// counts as below it and moves up.
constexpr qreal kTolerance = 0.5;

// Amounts, counts and percents on the receipt are formatted here by FloatToStr.
QString Number(Extended aValue) {
    return FloatToStr(aValue);
}

// Without window mode the receipt starts with the restaurant block: the order
// number memo is hidden and what lies below it moves up by its height.
void HideOrderNumber(TReportDesign& aDesign) {
    // Only page header bands are searched, and only a visible memo named OnlyOrderNumber is taken.
    // Example: a memo at Top 10 with Height 5 has its bottom at 15; header objects with Top of at
    // least 14.5 rise by 5, the memo itself (Top 10) stays, the header shrinks by 5, and bands
    // whose Top exceeds the header's move up by 5.
    for (TReportPage& page : aDesign.Pages)
        for (TReportBand& header : page.Bands) {
            if (header.Type != TReportBandType::PageHeader)
                continue;
            for (TReportObject& object : header.Objects) {
                auto* number = std::get_if<TReportMemo>(&object);
                if (!number || number->Name != u"OnlyOrderNumber" || !number->Visible)
                    continue;
                number->Visible = false;
                const qreal height = number->Height;
                const qreal bottom = number->Top + height;
                for (TReportObject& other : header.Objects)
                    std::visit(
                        [&](TReportView& view) {
                            if (view.Top >= bottom - kTolerance)
                                view.Top -= height;
                        },
                        other);
                header.Height -= height;
                // The header's own Top is not greater than itself, so only bands placed below it
                // shift.
                for (TReportBand& band : page.Bands)
                    if (band.Top > header.Top)
                        band.Top -= height;
                // Only the first match is handled; once it is hidden, a later call on the same
                // design finds no visible memo and changes nothing.
                return;
            }
        }
}

} // namespace

// fOrder starts as an empty order so the footer, time and cashier fields can read it before any
// SetOrder. Each dataset reports end of data once RecNo reaches its vector's size, so an empty
// vector yields no records.
TDataModuleOrderTicket::TDataModuleOrderTicket() : fOrder(std::make_unique<TDataOrder>()) {
    fOrderItemsDataSet.OnCheckEOF = [this] {
        return fOrderItemsDataSet.RecNo() >= static_cast<int>(fOrderItemsElements.size());
    };
    fOrderItemsDataSet.OnGetValue = [this](const QString& aField) {
        return OrderItemsValue(aField);
    };
    fDPHsDataSet.OnCheckEOF = [this] {
        return fDPHsDataSet.RecNo() >= static_cast<int>(fDPHsElements.size());
    };
    fDPHsDataSet.OnGetValue = [this](const QString& aField) { return DPHsValue(aField); };
    fReport.AddDataSet(fOrderItemsDataSet);
    fReport.AddDataSet(fDPHsDataSet);
    fReport.OnGetValue = [this](const QString& aName) { return GetValue(aName); };
}

// Replaces the held order with a new one filled by Assign; the lock keeps a print running on
// another thread from seeing the order swapped mid-report.
void TDataModuleOrderTicket::SetOrder(const TBaseDataOrder& aOrder) {
    const std::lock_guard lock(fLock);
    fOrder = std::make_unique<TDataOrder>();
    fOrder->Assign(&aOrder);
}

// fBillDiscountLines points into fOrderItemsElements, so both are cleared together; fBillDiscount
// restarts at zero because AddDiscountToDataset adds to it.
void TDataModuleOrderTicket::ClearRows() {
    fOrderItemsElements.clear();
    fVatLines.clear();
    fBillDiscountLines.clear();
    fBillDiscount = 0;
    fDPHsElements.clear();
}

void TDataModuleOrderTicket::SetOrderItems(const TBillView& aBill) {
    const std::lock_guard lock(fLock);
    ClearRows();
    fDeskName = aBill.DeskName;
    fOrderNote = aBill.Note;
    // Null items are skipped here and in the sum below.
    for (const TBaseDataOrderItem* item : aBill.Items)
        if (item)
            AddItemToDataset(*item);
    Extended lines = 0;
    for (const TBaseDataOrderItem* item : aBill.Items)
        if (item)
            lines += item->GetFinalPrice();
    // Discount rows are appended after all item rows, so they print below the products.
    for (const TDataDiscount* discount : aBill.Discounts)
        if (discount)
            AddDiscountToDataset(*discount);
    // Lines and discounts are rounded separately, and the result never goes below zero. Example:
    // lines of 99.6 and discounts of 20.2 give 100 - 20 = 80; discounts of 150 against lines of
    // 100 give 0.
    fTotal = std::max<Extended>(0, RoundToEven(lines) - RoundToEven(fBillDiscount));
    // An open bill: IssuedAt uses the current time, and Cashier uses the signed-in user.
    fClosedOrder = false;
    // Runs last: it needs the VAT input, fBillDiscount and fTotal set above.
    SplitVat();
}

void TDataModuleOrderTicket::SetOrderItems(const TOrderItems& aItems,
                                           const TBaseDataOrder& aOrder) {
    const std::lock_guard lock(fLock);
    ClearRows();
    fDeskName = aOrder.Desk_Name.str();
    fOrderNote = aOrder.Note;
    for (const auto& item : aItems)
        if (item)
            AddItemToDataset(*item);
    // The order's single stored bill discount becomes one discount row; an empty type counts as a
    // currency amount, and a zero RealDiscount adds no row.
    TDataDiscount wholeBill;
    wholeBill.DiscountType =
        aOrder.DiscountType.isEmpty() ? QStringLiteral("$") : aOrder.DiscountType.str();
    wholeBill.Discount = aOrder.Discount;
    wholeBill.RealDiscount = aOrder.RealDiscount;
    AddDiscountToDataset(wholeBill);
    // The stored total is taken as it is, not recomputed from the lines.
    fTotal = aOrder.Total;
    fClosedOrder = true;
    SplitVat();
}

bool TDataModuleOrderTicket::PrintClosedOrder(const TBaseDataOrder& aOrder, bool aCopy) {
    const std::lock_guard lock(fLock);
    // The inner calls lock fLock again; the mutex is recursive, so this thread re-enters while
    // other threads wait for the whole sequence.
    SetOrder(aOrder);
    // An order without an item list prints with no item rows.
    static const TOrderItems noItems;
    SetOrderItems(aOrder.Items ? *aOrder.Items : noItems, aOrder);
    fCopy = aCopy;
    const bool printed = Print();
    // Reset so that a later Print of an open bill is not marked as a copy; Print catches
    // std::exception itself, so this line is also reached after a print that failed that way.
    fCopy = false;
    return printed;
}

void TDataModuleOrderTicket::AddItemToDataset(const TBaseDataOrderItem& aItem) {
    auto product = std::make_unique<TDataOrderItemElement>();
    product->ItemType = pitProduct;
    // Half portions and items with a negative product id get the 1/2 prefix.
    product->Name = aItem.IsHalf || aItem.IDProduct < 0 ? QStringLiteral("1/2 ") + aItem.Name.str()
                                                        : aItem.Name.str();
    product->Count = aItem.Count;
    product->Price = aItem.Price;
    product->SumPrice = aItem.Price * aItem.Count;
    fOrderItemsElements.push_back(std::move(product));

    // Example: 3 pieces at 40 give a product row shown as 3 x 40 and a sum row shown as = 120; the
    // sum row keeps SumPrice 0, since the product row already carries the 120.
    if (aItem.Count != 1) {
        auto sum = std::make_unique<TDataOrderItemElement>();
        sum->ItemType = pitSumProductCounts;
        sum->Count = 1;
        sum->Price = aItem.Price * aItem.Count;
        fOrderItemsElements.push_back(std::move(sum));
    }
    // The row shows the nominal discount with its unit but carries the negative RealDiscount as
    // its amount; discount types other than $ and % add no row.
    const auto discountLine = [&](const QString& aUnit) {
        auto discount = std::make_unique<TDataOrderItemElement>();
        discount->ItemType = pitDiscount;
        discount->Name = QStringLiteral("- ") + Number(aItem.Discount) + aUnit;
        discount->Count = 1;
        discount->Price = -aItem.RealDiscount;
        discount->SumPrice = -aItem.RealDiscount;
        fOrderItemsElements.push_back(std::move(discount));
    };
    if (aItem.DiscountType == u"$")
        discountLine(kCurrency);
    if (aItem.DiscountType == u"%")
        discountLine(QStringLiteral(" %"));
    // The rate the line was priced with: a copy prints as the original did.
    fVatLines.push_back({aItem.Vat, aItem.GetFinalPrice()});
}

// A discount with zero RealDiscount adds nothing. The suffix is the currency for $ and a bare %
// for %; any other type prints the number alone.
void TDataModuleOrderTicket::AddDiscountToDataset(const TDataDiscount& aDiscount) {
    if (aDiscount.RealDiscount == 0)
        return;
    auto line = std::make_unique<TDataOrderItemElement>();
    line->ItemType = pitDiscount;
    line->Name = QStringLiteral("Sleva na celý účet: -") + Number(aDiscount.Discount);
    if (aDiscount.DiscountType == u"$")
        line->Name += kCurrency;
    else if (aDiscount.DiscountType == u"%")
        line->Name += u'%';
    line->Count = 1;
    line->Price = -aDiscount.RealDiscount;
    line->SumPrice = -aDiscount.RealDiscount;
    // The raw pointer is taken before the move; the row stays in place on the heap, so SplitVat
    // can later adjust it through this list.
    fBillDiscountLines.push_back(line.get());
    fOrderItemsElements.push_back(std::move(line));
    fBillDiscount += aDiscount.RealDiscount;
}

// ReceiptVat::Split returns the VAT rows, the part of the bill discount it could apply, and a
// rounding amount. Whatever it could not apply is given back from the last bill-discount row
// backwards. Example: rows of -30 and -50 (fBillDiscount 80) with 60 applied leave an excess of
// 20, so the last row becomes -30; with 10 applied, the excess of 70 zeroes the last row and makes
// the first -10. fBillDiscount itself keeps the amount asked for.
void TDataModuleOrderTicket::SplitVat() {
    const ReceiptVat::TSplit split = ReceiptVat::Split(fVatLines, fBillDiscount, fTotal);
    fDPHsElements = split.Rows;
    // Discounts beyond the bill took only what there was: the last ones took less.
    Extended excess = fBillDiscount - split.Discount;
    for (auto line = fBillDiscountLines.rbegin(); line != fBillDiscountLines.rend() && excess != 0;
         ++line) {
        const Extended taken =
            std::abs(excess) < std::abs((*line)->Price) ? excess : -(*line)->Price;
        (*line)->Price += taken;
        (*line)->SumPrice += taken;
        excess -= taken;
    }
    // A nonzero rounding becomes the last row, after all products and discounts.
    if (split.Rounding == 0)
        return;
    auto line = std::make_unique<TDataOrderItemElement>();
    line->ItemType = pitRounding;
    line->Name = QStringLiteral("Zaokrouhlení");
    line->Count = 1;
    line->Price = split.Rounding;
    line->SumPrice = split.Rounding;
    fOrderItemsElements.push_back(std::move(line));
}

QString TDataModuleOrderTicket::OrderItemsValue(const QString& aField) const {
    // The row is the dataset's current record; a record past the end reads as empty.
    const auto row = static_cast<std::size_t>(fOrderItemsDataSet.RecNo());
    if (row >= fOrderItemsElements.size())
        return QString();
    const TDataOrderItemElement& line = *fOrderItemsElements[row];
    // Name prints only for product and rounding rows, and Discount only for discount rows, so each
    // kind fills its own column; sum rows show only a value.
    if (aField == u"Name")
        return line.ItemType == pitProduct || line.ItemType == pitRounding ? line.Name : QString();
    if (aField == u"Discount")
        return line.ItemType == pitDiscount ? line.Name : QString();
    if (aField != u"Value")
        return QString();
    switch (line.ItemType) {
    case pitProduct:
        // A single piece shows just its price; any other count shows count x unit price.
        if (line.Count != 1)
            return Number(line.Count) + QStringLiteral(" x ") + Number(line.Price) + kCurrency;
        return Number(line.Price) + kCurrency;
    case pitSumProductCounts:
        return QStringLiteral("= ") + Number(line.Price) + kCurrency;
    case pitDiscount:
    case pitRounding:
        return Number(line.Price) + kCurrency;
    }
    return QString();
}

QString TDataModuleOrderTicket::DPHsValue(const QString& aField) const {
    const auto row = static_cast<std::size_t>(fDPHsDataSet.RecNo());
    if (row >= fDPHsElements.size())
        return QString();
    const ReceiptVat::TRate& group = fDPHsElements[row];
    // Price is the rate's gross amount, and the base is what remains after its tax. Example: a
    // Price of 121 with a tax of 21 gives Base 100 and Total 121.
    const Extended tax = ReceiptVat::TaxOf(group);
    if (aField == u"Percent")
        return Number(group.Percent) + QStringLiteral(" %");
    if (aField == u"Tax")
        return Number(tax) + kCurrency;
    if (aField == u"Base")
        return Number(group.Price - tax) + kCurrency;
    if (aField == u"Total")
        return Number(group.Price) + kCurrency;
    return QString();
}

QString TDataModuleOrderTicket::RestaurantBlock() const {
    // One line per field, joined by newlines; a phone stored as 0 leaves an empty line rather than
    // dropping it, and the establishment number line is added only when EET is enabled.
    const TDataRestaurant& restaurant = GetRestaurant();
    QStringList lines{restaurant.Name.str(),
                      restaurant.Invoices.Name.str(),
                      restaurant.Street.str(),
                      restaurant.Zip.str() + QStringLiteral("  ") + restaurant.City.str(),
                      restaurant.Phone == u"0" ? QString() : restaurant.Phone.str(),
                      restaurant.WWW.str(),
                      QStringLiteral("IČ: ") + restaurant.Invoices.IC.str() +
                          QStringLiteral(", DIČ: ") + restaurant.Invoices.DIC.str()};
    if (restaurant.EET.Enabled)
        lines << QStringLiteral("Číslo provozovny: ") + QString::number(restaurant.EET.IDProvoz);
    return lines.join(u'\n');
}

QString TDataModuleOrderTicket::IssuedAt() const {
    const TDataOrder& order = *fOrder;
    // DateTimeLocal is preferred and CreatedAt is the fallback; an open bill, or a closed order
    // with neither set, shows the current time.
    const TDateTime issued = order.DateTimeLocal != 0 ? order.DateTimeLocal : order.CreatedAt;
    return RegionalDateTimeText(fClosedOrder && issued != 0 ? issued : Clock::Now());
}

QString TDataModuleOrderTicket::Cashier() const {
    if (fClosedOrder && !fOrder->User_Name.isEmpty())
        return fOrder->User_Name.str();
    return GetUser().Name.str();
}

QString TDataModuleOrderTicket::FooterBlock() const {
    const TDataOrder& order = *fOrder;
    QString footer;
    // A reprint opens with the copy notice, the time of the reprint and the signed-in user.
    if (fCopy)
        footer = QStringLiteral("KOPIE - vytištěno ") + RegionalDateTimeText(Clock::Now()) +
                 QStringLiteral(", ") + GetUser().Name.str() + QStringLiteral("\n\n");
    // A payment split between methods names each part.
    if (order.Payments.size() > 1)
        for (const TPaymentPart& part : order.Payments)
            footer += QStringLiteral("Placeno: ") + PaidByText(part.Method) + u' ' +
                      Number(part.Amount) + kCurrency + u'\n';
    else
        footer += QStringLiteral("Placeno: ") + PaidByText(order.PaymentMethod.str()) + u'\n';
    footer += u'\n';
    // The EET block needs both EET enabled and a BKP; FIK prints when present, otherwise PKP.
    if (order.EETEnabled && !order.BKP.isEmpty()) {
        footer += QStringLiteral("BKP: ") + order.BKP + u'\n';
        footer += order.FIK.isEmpty() ? QStringLiteral("PKP: ") + order.PKP + u'\n'
                                      : QStringLiteral("FIK: ") + order.FIK + u'\n';
        footer += QStringLiteral("Režim tržby: Běžný režim\n\n");
    }
    if (!order.Note.isEmpty())
        footer += order.Note + QStringLiteral("\n\n");
    footer += QStringLiteral("Účtoval: ") + Cashier() +
              QStringLiteral("\n\nDěkujeme za návštěvu\n") +
              QStringLiteral("Zpracováno systémem ") + kProductWebName;
    return footer;
}

// Names not handled below return nullopt.
std::optional<QString> TDataModuleOrderTicket::GetValue(const QString& aName) const {
    if (aName == u"Restaurant")
        return RestaurantBlock();
    if (aName == u"TotalPrice")
        return Number(GetFullPrice()) + kCurrency;
    if (aName == u"CreatedBy")
        return IssuedAt();
    if (aName == u"User")
        return QStringLiteral("Účtoval: ") + Cashier();
    if (aName == u"DeskName")
        return fDeskName;
    // The bill note prints only when the payment dialog's switch is on and the note is not empty,
    // and it ends with CR LF.
    if (aName == u"Note")
        return !fOrderNote.isEmpty() && PrintNoteOnTicket ? fOrderNote + QStringLiteral("\r\n")
                                                          : QString();
    if (aName == u"OrderNumber")
        return QStringLiteral("Číslo účtenky: ") + QString::number(fOrder->Number) +
               (fCopy ? QStringLiteral(" - KOPIE") : QString());
    if (aName == u"OnlyOrderNumber")
        return QString::number(fOrder->Number);
    if (aName == u"IDPokl")
        return QString::number(GetRestaurant().EET.IDPokl);
    // Vydej is 0 in window mode and 1 otherwise.
    if (aName == u"Vydej")
        return GetLocalSetingBool(QStringLiteral("WindowMode")) ? QStringLiteral("0")
                                                                : QStringLiteral("1");
    if (aName == u"Footer")
        return FooterBlock();
    return std::nullopt;
}

void TDataModuleOrderTicket::LoadTemplate(const QString& aFileName) {
    // The report is cleared first; when the file does not load, the layout changes and the printer
    // name are skipped.
    fReport.Clear();
    if (!fReport.LoadFromFile(ReportTemplateFile(aFileName)))
        return;
    UpdateResponsivityPrint(fReport.Design());
    // Outside window mode, the order number memo is removed and the header closes up.
    if (!GetLocalSetingBool(QStringLiteral("WindowMode")))
        HideOrderNumber(fReport.Design());
    fReport.PrinterName = GetLocalSetingText(QStringLiteral("BillsPrinter"));
}

bool TDataModuleOrderTicket::Print() {
    const std::lock_guard lock(fLock);
    try {
        // Four templates: VAT payer or not, each in a small-paper and a normal size.
        const bool small = IsSmallPrint();
        const QString fileName = GetRestaurant().Invoices.IsPayer
                                     ? (small ? QStringLiteral("OrderTicket_Small.fr3")
                                              : QStringLiteral("OrderTicket.fr3"))
                                     : (small ? QStringLiteral("OrderTicketNoVatPayer_Small.fr3")
                                              : QStringLiteral("OrderTicketNoVatPayer.fr3"));
        LoadTemplate(fileName);
        fReport.ReportName = QStringLiteral("Lístek");
        try {
            // A failure in preparation is only logged, and printing still goes ahead; any other
            // std::exception is reported, and the result is false.
            fReport.PrepareReport();
        } catch (const std::exception& error) {
            Log(QStringLiteral("Chyba při přípravě účtenky: ") + ErrorMessage(error));
        }
        return fReport.Print();
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Účtenku se nepodařilo vytisknout: "), error);
        return false;
    }
}

void TDataModuleOrderTicket::Preview() {
    // Unlike Print, nothing is caught here: load and prepare errors reach the caller.
    const std::lock_guard lock(fLock);
    LoadTemplate(IsSmallPrint() ? QStringLiteral("OrderTicketPreview_Small.fr3")
                                : QStringLiteral("OrderTicketPreview.fr3"));
    fReport.ReportName = QStringLiteral("Náhled lístku");
    fReport.PrepareReport();
    fReport.Print();
}

TDataModuleOrderTicket& GetDataModuleOrderTicket() {
    // Constructed on the first call; C++ makes that initialisation thread-safe.
    static TDataModuleOrderTicket instance;
    return instance;
}
