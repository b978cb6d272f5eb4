/*
 * Builds and prints the day-closing ticket. Callers hand over the cancelled items with SetItems
 * and the day's sums with SetValues, then call Print. The report asks for named values through
 * GetValue and walks the cancelled items through fDataSet, whose callbacks read
 * fCollectionDataStorno at the dataset's current record. Print reloads the built-in design, fits
 * it to the configured paper and sends it to the printer named by the BillsPrinter setting. One
 * shared instance is reached through GetDataModuleOrdersDeadlineTicket.
 */
#include "prints/OrdersDeadlineTicket.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "prints/PrintClasses.h"
#include "prints/PrintErrors.h"
#include "prints/TicketCounts.h"
#include "prints/report/ReportError.h"
#include "prints/report/ReportReader.h"
#include "records/DataUser.h"

#include <QFile>

using namespace OrdersDeadlineTicket;

namespace {

// Appends the crown suffix to FloatToStr's text of the value.
QString Amount(Extended aValue) {
    return FloatToStr(aValue) + QStringLiteral(" Kč");
}

} // namespace

// Reads the design from the Qt resource on every call. A missing resource throws ReportError, and
// Print turns that into a false result.
TReportDesign OrdersDeadlineTicketDesign() {
    QFile file(QStringLiteral(":/prints/OrdersDeadlineTicket.fr3"));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Vestavěná sestava uzávěrky chybí"));
    return ReadReportDesign(file.readAll());
}

TDataModuleOrdersDeadlineTicket::TDataModuleOrdersDeadlineTicket() {
    // The dataset ends once its record number reaches the item count, so an empty list yields no
    // storno rows at all.
    fDataSet.OnCheckEOF = [this] {
        return fDataSet.RecNo() >= static_cast<int>(fCollectionDataStorno.size());
    };
    fDataSet.OnGetValue = [this](const QString& aField) { return StornoValue(aField); };
    fReport.AddDataSet(fDataSet);
    fReport.OnGetValue = [this](const QString& aName) { return GetValue(aName); };
}

// Replaces the previous items rather than adding to them, and skips null entries. Each kept storno
// is copied field by field, so the ticket does not depend on aItems after this call.
void TDataModuleOrdersDeadlineTicket::SetItems(const TOwningList<TDataStorno>& aItems) {
    fCollectionDataStorno.clear();
    for (const auto& storno : aItems) {
        if (!storno)
            continue;
        auto item = std::make_unique<TDataPrintItem>();
        item->Name = storno->Name;
        item->Count = storno->Count;
        item->Price = storno->Price;
        item->ToWareHouse = storno->ToWareHouse;
        item->CreatedAt = storno->CreatedAt;
        fCollectionDataStorno.push_back(std::move(item));
    }
}

void TDataModuleOrdersDeadlineTicket::SetValues(const TDaySums& aSums) {
    Sums = aSums;
}

// Sums listed in kDaySums are matched first. SumStornoCount is printed with " ks" and every other
// matched sum as an amount. A negative OrdersCount prints as an empty string. Any unknown name
// gives nullopt.
std::optional<QString> TDataModuleOrdersDeadlineTicket::GetValue(const QString& aName) const {
    for (const TDaySum& sum : kDaySums) {
        if (aName != sum.Name)
            continue;
        const Extended value = Sums.*sum.Member;
        if (sum.Member == &TDaySums::SumStornoCount)
            return FloatToStr(value) + QStringLiteral(" ks");
        return Amount(value);
    }
    if (aName == u"CreatedBy")
        return RegionalDateTimeText(Clock::Now());
    if (aName == u"User")
        return GetUser().Name.str();
    if (aName == u"SumKitchBon")
        return QString::number(TicketCounts::Printed(TicketCounts::TKind::Kitchen));
    if (aName == u"SumOtherBon")
        return QString::number(TicketCounts::Printed(TicketCounts::TKind::Other));
    if (aName == u"OrdersCount")
        return Sums.OrdersCount >= 0 ? QString::number(Sums.OrdersCount) : QString();
    return std::nullopt;
}

// Reads the item at the dataset's current record, and any record past the list gives empty text.
// Price shows the count times the unit price: Count 2 and Price 35 give FloatToStr(2) + " x " +
// FloatToStr(35) + " Kč". Unknown fields are empty.
QString TDataModuleOrdersDeadlineTicket::StornoValue(const QString& aField) const {
    const auto row = static_cast<std::size_t>(fDataSet.RecNo());
    if (row >= fCollectionDataStorno.size())
        return QString();
    const TDataPrintItem& item = *fCollectionDataStorno[row];
    if (aField == u"Name")
        return item.Name.str();
    if (aField == u"Price")
        return FloatToStr(item.Count) + QStringLiteral(" x ") + Amount(item.Price);
    if (aField == u"Count")
        return FloatToStr(item.Count) + QStringLiteral(" x");
    if (aField == u"ToWareHouse")
        return item.ToWareHouse ? QStringLiteral("Ano") : QStringLiteral("Ne");
    if (aField == u"CreatedAt")
        return RegionalDateTimeText(item.CreatedAt);
    return QString();
}

// Any std::exception from loading, fitting, preparing or printing goes to ReportCaughtError with
// the Czech prefix, and Print then returns false.
bool TDataModuleOrdersDeadlineTicket::Print() {
    try {
        // Always from the design as drawn, so that a second print is not scaled twice.
        fReport.SetDesign(OrdersDeadlineTicketDesign());
        UpdateResponsivityPrint(fReport.Design());
        fReport.ReportName = QStringLiteral("Potvrzení uzávěrky");
        fReport.PrinterName = GetLocalSetingText(QStringLiteral("BillsPrinter"));
        fReport.PrepareReport();
        return fReport.Print();
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Potvrzení uzávěrky se nepodařilo vytisknout: "), error);
        return false;
    }
}

// A function-local static, built on the first call and shared by every later caller.
TDataModuleOrdersDeadlineTicket& GetDataModuleOrdersDeadlineTicket() {
    static TDataModuleOrdersDeadlineTicket instance;
    return instance;
}
