/*
 * Prints a cancellation ticket by loading the StornoTicket template into a fresh report and
 * answering the template's variables from the ticket, the clock and GetUser. The report lives only
 * for this call, so nothing carries over from one ticket to the next.
 */
#include "prints/StornoTicket.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SharedFiles.h"
#include "prints/PrintClasses.h"
#include "prints/report/PrinterList.h"
#include "prints/report/Report.h"
#include "records/DataUser.h"

bool PrintStornoTicket(const TStornoTicket& aTicket, const QString& aPrinterKey) {
    try {
        TReport report;
        // A template that cannot be loaded returns false without logging, unlike the errors caught
        // below.
        if (!report.LoadFromFile(ReportTemplateFile(QStringLiteral("StornoTicket.fr3"))))
            return false;
        UpdateResponsivityPrint(report.Design());
        // The lambda holds aTicket by reference, and this is sound because the report is prepared
        // and printed before the function returns.
        report.OnGetValue = [&aTicket](const QString& aName) -> std::optional<QString> {
            if (aName == u"CreatedBy")
                return RegionalDateTimeText(Clock::Now());
            if (aName == u"User")
                return QStringLiteral("Zpracoval: ") + GetUser().Name.str();
            if (aName == u"DeskName")
                return aTicket.DeskName;
            if (aName == u"Name")
                return aTicket.Name;
            // The count gets a " Ks" suffix, so a count of 2 prints as "2 Ks".
            if (aName == u"Count")
                return FloatToStr(aTicket.Count) + QStringLiteral(" Ks");
            if (aName == u"Note")
                return aTicket.Note;
            return std::nullopt;
        };
        report.ReportName = QStringLiteral("Storno");
        report.PrinterName = PrinterOrSelected(GetLocalSetingText(aPrinterKey));
        report.PrepareReport();
        return report.Print();
    } catch (const std::exception& error) {
        // Errors are handed to ReportCaughtError with a readable prefix, and the caller only sees
        // false.
        ReportCaughtError(QStringLiteral("Storno lístek se nepodařilo vytisknout: "), error);
        return false;
    }
}
