/*
 * Prints the deadline slip with four amounts. SetValues stores them in public fields; Print loads
 * the fixed template, sets the bills printer and the paper from local settings, then prepares and
 * prints, and during preparation the report asks GetValue for each named field. A missing template
 * throws a ReportError, which the same handler as other std::exception failures reports before
 * returning false.
 */
#include "prints/OrdersDeadlineSlipTicket.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SharedFiles.h"
#include "prints/PrintClasses.h"
#include "prints/PrintErrors.h"
#include "prints/report/ReportError.h"
#include "records/DataUser.h"

TDataModuleOrdersDeadlineSlipTicket::TDataModuleOrdersDeadlineSlipTicket() {
    fReport.OnGetValue = [this](const QString& aName) { return GetValue(aName); };
}

// The amounts stay in place until the next call, so a repeated Print reprints the same figures.
void TDataModuleOrdersDeadlineSlipTicket::SetValues(Extended aDeadlinePrice, Extended aPaidByCash,
                                                    Extended aPaidByCard,
                                                    Extended aPaidByFoodVoucher) {
    DeadlinePrice = aDeadlinePrice;
    PaidByCash = aPaidByCash;
    PaidByCard = aPaidByCard;
    PaidByFoodVoucher = aPaidByFoodVoucher;
}

// Each amount prints with the currency suffix; CreatedOn is the time the report is prepared, not
// when the amounts were set; unknown names give nullopt.
std::optional<QString> TDataModuleOrdersDeadlineSlipTicket::GetValue(const QString& aName) const {
    const std::pair<const char16_t*, Extended> amounts[] = {
        {u"DeadlinePrice", DeadlinePrice},
        {u"PaidByCash", PaidByCash},
        {u"PaidByCard", PaidByCard},
        {u"PaidByFoodVoucher", PaidByFoodVoucher},
    };
    for (const auto& [name, value] : amounts)
        if (aName == QStringView(name))
            return FloatToStr(value) + QStringLiteral(" Kč");
    if (aName == u"CreatedOn")
        return RegionalDateTimeText(Clock::Now());
    if (aName == u"CreatedBy")
        return GetUser().Name.str();
    return std::nullopt;
}

bool TDataModuleOrdersDeadlineSlipTicket::Print() {
    try {
        fReport.Clear();
        const QString fileName = QStringLiteral("OrdersDeadlineSlipTicket.fr3");
        // Thrown so that the catch below reports the missing file and Print returns false.
        if (!fReport.LoadFromFile(ReportTemplateFile(fileName)))
            throw ReportError(QStringLiteral("Soubor sestavy %1 neexistuje").arg(fileName));
        fReport.ReportName = QStringLiteral("Výčetka");
        fReport.PrinterName = GetLocalSetingText(QStringLiteral("BillsPrinter"));
        // The engine prints the pages as prepared: the paper is set up first.
        UpdatePrintReportFromLocalSetting(fReport.Design());
        Log(QStringLiteral("1- Pripravuji tisk"));
        fReport.PrepareReport();
        Log(QStringLiteral("2- Tisk pripraven, jdu na load Local setting"));
        Log(QStringLiteral("3- Tisk"));
        const bool result = fReport.Print();
        Log(QStringLiteral("3- Vysledek tisku: ") + PrintResultText(result));
        return result;
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Výčetku se nepodařilo vytisknout: "), error);
        return false;
    }
}

TDataModuleOrdersDeadlineSlipTicket& GetDataModuleOrdersDeadlineSlipTicket() {
    // Constructed on first use and shared by every caller; C++ makes that initialisation
    // thread-safe.
    static TDataModuleOrdersDeadlineSlipTicket instance;
    return instance;
}
