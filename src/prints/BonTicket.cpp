#include "prints/BonTicket.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SharedFiles.h"
#include "core/SupportLibrary.h"
#include "prints/PrintClasses.h"
#include "prints/PrintErrors.h"
#include "prints/PrintWait.h"
#include "prints/queue/PrintQueues.h"
#include "prints/report/PrinterList.h"
#include "prints/report/PrinterStatus.h"
#include "prints/report/ReportError.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

using namespace BonTicket;

// Holds the texts and the printer setting key that differ between kitchen and bar tickets. Kitchen
// also adds a log line that names the printer after preparation.
struct TDataModuleBonTicket::TTicketKind {
    bool Kitchen;
    QString StartLog;
    QString Template;
    QString Copy;
    QString LoadRetryLog;
    QString CopyFailLog;
    QString PrinterKey;
    QString StatusErrorLog;
};

namespace {

const QString kKitchenError =
    QStringLiteral("Chyba při tisku kuchyňkského bonu. Bon nebude vytištěn. Omlouváme se.");
const QString kOffline =
    QStringLiteral(
        "Tiskárna bonů pravděpodobně není připavena (je offline), zkuste ji restartovat.") +
    QChar(13) + QStringLiteral("!! Tento bon se nevytiskl !!");
// The wait before the second attempt at loading a template or printing.
constexpr int kRetryWait = 5;

// The product of an item when it exists in the catalogue.
std::optional<bool> AutoPrintOf(const TBaseDataOrderItem& aItem) {
    TDataProduct product;
    // The id is looked up by its absolute value, so a negative id finds the same product as its
    // positive form.
    product.GetDataFromCache(std::abs(aItem.IDProduct));
    // An unknown product gives nullopt. Kitchen tickets (via value_or(false)) and bar tickets both
    // skip such an item.
    if (!product.Exists)
        return std::nullopt;
    return product.OnTableClose;
}

QString ProductText(const TBaseDataOrderItem& aItem) {
    // A half portion gets a "1/2 " prefix, and a note follows in parentheses without a space, as
    // in "1/2 Goulash(spicy)".
    QString text = aItem.IsHalf ? QStringLiteral("1/2 ") + aItem.Name.str() : aItem.Name.str();
    if (!aItem.Note.isEmpty())
        text += u'(' + aItem.Note.str() + u')';
    return text;
}

// Keeps values in first-seen order, using a linear search.
template <class T> void AppendDistinct(std::vector<T>& aValues, T aValue) {
    if (std::find(aValues.begin(), aValues.end(), aValue) == aValues.end())
        aValues.push_back(aValue);
}

} // namespace

TDataModuleBonTicket::TDataModuleBonTicket() : StatusReader(ReadPrinterStatus) {
    // The end of the dataset comes from fTicketRows, the rows of the ticket being printed.
    // fPrintItems may already hold the next ticket.
    fDataSet.OnCheckEOF = [this] {
        return fDataSet.RecNo() >= static_cast<int>(fTicketRows.size());
    };
    fDataSet.OnGetValue = [this](const QString& aField) { return DataSetValue(aField); };
    fReport.AddDataSet(fDataSet);
    fReport.OnGetValue = [this](const QString& aName) { return GetValue(aName); };
}

bool TDataModuleBonTicket::SetOrderItems(const TBillView& aBill) {
    try {
        fPrintItems.clear();
        DeskName = aBill.DeskName;
        // Oldest first: the list holds the newest item first.
        std::vector<const TBaseDataOrderItem*> eligible;
        // An item is kept only when it has unsent pieces and its product prints on table close.
        for (auto item = aBill.Items.rbegin(); item != aBill.Items.rend(); ++item)
            if (*item && (*item)->CountNew() != 0 && AutoPrintOf(**item).value_or(false))
                eligible.push_back(*item);
        // Each distinct group becomes a course, numbered by first appearance among the eligible
        // items. Groups 7, 3, 7 make group 7 course 1 and group 3 course 2.
        std::vector<int> courses;
        for (const TBaseDataOrderItem* item : eligible)
            AppendDistinct(courses, item->IDGroup);
        int counter = 1;
        for (const int group : courses)
            BuildCourse(eligible, group, counter++);
        // The result is false when nothing qualified, and false when an exception was reported.
        return !fPrintItems.empty();
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Chyba při sestavení kuchyňského bonu: "), error);
        return false;
    }
}

void TDataModuleBonTicket::BuildCourse(const std::vector<const TBaseDataOrderItem*>& aItems,
                                       int aGroup, int aCourse) {
    const bool grouping = GetLocalSetingBool(QStringLiteral("GroupProductsInPrintBons"));
    std::vector<int> subGroups;
    // Subgroups keep their first-seen order within the course, and each subgroup's items are
    // printed together.
    for (const TBaseDataOrderItem* item : aItems)
        if (item->IDGroup == aGroup)
            AppendDistinct(subGroups, item->IDSubGroupX);
    bool firstOfCourse = true;
    for (const int subGroup : subGroups) {
        bool firstOfSubGroup = true;
        for (const TBaseDataOrderItem* item : aItems) {
            if (item->IDGroup != aGroup || item->IDSubGroupX != subGroup)
                continue;
            // The course caption is added just before the course's first product row.
            if (firstOfCourse) {
                auto caption = std::make_unique<TDataPrintBonItem>();
                caption->ItemType = pitGroup;
                caption->Name = QStringLiteral("------- CHOD %1 -------").arg(aCourse);
                caption->IdGroup = aGroup;
                fPrintItems.push_back(std::move(caption));
                firstOfCourse = false;
            }
            const auto row = [&](Extended aCount) {
                auto product = std::make_unique<TDataPrintBonItem>();
                product->ItemType = pitProduct;
                product->Id = QString::number(item->IDProduct);
                product->Name = ProductText(*item);
                product->Count = aCount;
                // In a non-zero subgroup, every item after the first is an add-on, which is shown
                // indented below the first. Items of subgroup 0 are never add-ons.
                product->IsAddon = subGroup != 0 && !firstOfSubGroup;
                product->IdGroup = item->IDGroup;
                fPrintItems.push_back(std::move(product));
            };
            const Extended count = item->CountNew();
            // Without grouping, a whole count is split into rows of 1, so a count of 3 gives three
            // rows. A fractional count such as 1.5 stays a single row.
            if (grouping || count != std::truncl(count)) {
                row(count);
            } else {
                for (Extended piece = 0; piece < count; ++piece)
                    row(1);
            }
            firstOfSubGroup = false;
        }
    }
    // Each course with at least one row ends with a space row.
    if (!firstOfCourse) {
        auto space = std::make_unique<TDataPrintBonItem>();
        space->ItemType = pitSpace;
        fPrintItems.push_back(std::move(space));
    }
}

bool TDataModuleBonTicket::SetOrderItemsOther(const TBillView& aBill) {
    try {
        fPrintItems.clear();
        DeskName = aBill.DeskName;
        // Bar tickets keep the list's order, newest first, with one row per item carrying its full
        // new count. There are no captions and no add-ons.
        for (const TBaseDataOrderItem* item : aBill.Items) {
            if (!item || item->CountNew() == 0)
                continue;
            const std::optional<bool> autoPrint = AutoPrintOf(*item);
            if (!autoPrint || *autoPrint)
                continue;
            auto row = std::make_unique<TDataPrintBonItem>();
            row->Name = ProductText(*item);
            row->Count = item->CountNew();
            fPrintItems.push_back(std::move(row));
        }
        return !fPrintItems.empty();
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Chyba při sestavení barového bonu: "), error);
        return false;
    }
}

QString TDataModuleBonTicket::DataSetValue(const QString& aField) const {
    // The field belongs to the record the report is currently on. Past the last row, every field
    // is empty.
    const auto row = static_cast<std::size_t>(fDataSet.RecNo());
    if (row >= fTicketRows.size())
        return QString();
    const TDataPrintBonItem& item = fTicketRows[row];
    try {
        if (aField == u"GroupName")
            return item.ItemType == pitGroup ? item.Name : QString();
        // Only product rows with a non-zero count show it, followed by " Ks".
        if (aField == u"Count")
            return item.ItemType == pitProduct && item.Count != 0
                       ? FloatToStr(item.Count) + QStringLiteral(" Ks")
                       : QString();
        if (aField != u"Name" || item.ItemType == pitGroup)
            return QString();
        // A space row shows a single blank in Name, as the gap after a course.
        if (item.ItemType == pitSpace)
            return QStringLiteral(" ");
        if (!item.IsAddon)
            return item.Name;
        // An add-on's name is passed to TextWidth together with that memo and a four-space indent.
        // A design without the memo throws, and the catch reports the error and gives an empty
        // name.
        const TReportMemo* memo = fReport.Design().FindMemo(QStringLiteral("frxDBDataset1name"));
        if (!memo)
            throw ReportError(QStringLiteral("Sestava bonu nemá pole frxDBDataset1name"));
        return TextWidth(*memo, item.Name, QStringLiteral("    "));
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Chyba při plnění bonu: "), error);
        return QString();
    }
}

QString TDataModuleBonTicket::BonNumberText() {
    if (!GetLocalSetingBool(QStringLiteral("BonCounter")))
        return QString();
    const int number = GetLocalSetingInt(QStringLiteral("BonNumber"));
    // The stored number is printed and the next one is stored. 997 prints "997" and stores 998;
    // 998 prints "998" and stores 0, because 999 reaches the limit. rightJustified pads 5 to
    // "005".
    const int next = number + 1 >= 999 ? 0 : number + 1;
    SetLocalSeting(QStringLiteral("BonNumber"), next);
    return QString::number(number).rightJustified(3, u'0');
}

std::optional<QString> TDataModuleBonTicket::GetValue(const QString& aName) {
    if (aName == u"CreatedBy")
        return RegionalDateTimeText(Clock::Now());
    if (aName == u"User")
        return QStringLiteral("Zpracoval: ") + GetUser().Name.str();
    if (aName == u"note")
        return GetLocalSetingText(QStringLiteral("BonNote"));
    if (aName == u"DeskName")
        return fTicketDesk;
    if (aName == u"BNumber") {
        // A ticket takes one number, however often its design shows it.
        if (!fBonNumber)
            fBonNumber = BonNumberText();
        return *fBonNumber;
    }
    // Any other name is left to the engine by returning nullopt.
    return std::nullopt;
}

int TDataModuleBonTicket::GetCurrentPrinterStatus(const QString& aPrinterName) const {
    // StatusReader is ReadPrinterStatus unless replaced, so the status source can be swapped
    // without touching PrintPending.
    return StatusReader(aPrinterName);
}

bool TDataModuleBonTicket::Print() {
    static const TTicketKind kitchen{
        true,
        QStringLiteral("Zahajuji tisk KUCHYNSKEHO bonu"),
        QStringLiteral("BonTicket.fr3"),
        QStringLiteral("copyBonTicket.fr3"),
        QStringLiteral("Nepovedlo se LoadFromFile, zkusim to zopakovat po 5s s novym souborem"),
        QStringLiteral("Nepovedlo se nakopirovat BonTicket.fr3"),
        QStringLiteral("BonsPrinter"),
        QStringLiteral("Chyba při zpracování aktualniho stavu tiskarny, bon nebyl vytisknut."),
    };
    return PrintTicket(kitchen);
}

bool TDataModuleBonTicket::PrintBackup(const std::vector<int>& aDataRows) {
    // The built rows are moved aside and restored at the end, so the ticket made by SetOrderItems
    // survives a backup print.
    std::vector<std::unique_ptr<TDataPrintBonItem>> all = std::move(fPrintItems);
    fPrintItems.clear();
    // Counted as "BonPrint" counts them: an add-on right after its product travels inside it.
    int dataRow = -1;
    bool keep = false;
    bool afterProduct = false;
    const TDataPrintBonItem* caption = nullptr;
    for (const auto& row : all) {
        const bool product = row->ItemType == pitProduct;
        if (product && !(row->IsAddon && afterProduct))
            keep = std::find(aDataRows.begin(), aDataRows.end(), ++dataRow) != aDataRows.end();
        afterProduct = product;
        if (row->ItemType == pitGroup)
            caption = row.get();
        if (!product || !keep)
            continue;
        if (caption)
            fPrintItems.push_back(std::make_unique<TDataPrintBonItem>(*caption));
        // The caption is cleared after the first kept product, so it appears once per course.
        caption = nullptr;
        fPrintItems.push_back(std::make_unique<TDataPrintBonItem>(*row));
    }
    const QString desk = DeskName;
    DeskName = QStringLiteral("ZÁLOHA ") + desk;
    // PrintTicket snapshots the rows and the desk name into its queue. Restoring both right after
    // the call is enough, even if the ticket prints later.
    const bool printed = !fPrintItems.empty() && Print();
    DeskName = desk;
    fPrintItems = std::move(all);
    return printed;
}

bool TDataModuleBonTicket::PrintOther() {
    static const TTicketKind bar{
        false,
        QStringLiteral("Zahajuji BAROVEHO tisk bonu"),
        QStringLiteral("BonTicketBar.fr3"),
        QStringLiteral("copyBonTicketBar.fr3"),
        QStringLiteral("Nepovedlo se LoadFromFile, zkusim to zopakovat"),
        QStringLiteral("Nepovedlo se nakopirovat copyBonTicketBar.fr3"),
        QStringLiteral("BonsOtherProductsPrinter"),
        QStringLiteral("Chyba při kontrole aktualniho stavu tiskarny, bon nebyl vytisknut."),
    };
    return PrintTicket(bar);
}

bool TDataModuleBonTicket::PrintTicket(const TTicketKind& aKind) {
    // The rows and the desk name are copied now, so later changes to fPrintItems or DeskName do
    // not reach this ticket.
    TPendingTicket ticket{&aKind, {}, DeskName};
    for (const auto& row : fPrintItems)
        ticket.Rows.push_back(*row);
    fPending.push_back(std::move(ticket));
    // The waits let other actions run: a ticket asked for meanwhile prints after this one.
    if (fPrinting) {
        Log(QStringLiteral("Tisk bonu právě probíhá, tento bon se vytiskne po něm"));
        return true;
    }
    fPrinting = true;
    // The guard clears fPrinting on every exit, including an exception, so later calls can start
    // printing again.
    const std::unique_ptr<bool, void (*)(bool*)> printing(&fPrinting,
                                                          [](bool* flag) { *flag = false; });
    std::optional<bool> result;
    while (!fPending.empty()) {
        TPendingTicket next = std::move(fPending.front());
        fPending.pop_front();
        fTicketRows = std::move(next.Rows);
        fTicketDesk = next.DeskName;
        const bool printed = PrintPending(*next.Kind);
        // The call returns the result of the first ticket it drains. Tickets queued during its
        // waits are printed too, but their results are only logged.
        if (!result)
            result = printed;
    }
    return *result;
}

bool TDataModuleBonTicket::PrintPending(const TTicketKind& aKind) {
    // Dropping the cached number makes this ticket draw a fresh one the first time its design asks
    // for BNumber.
    fBonNumber.reset();
    Log(aKind.StartLog);
    bool result = true;
    // When the template cannot be loaded, the result stays false and the run goes straight to the
    // final log.
    if (LoadTicketTemplate(aKind, result)) {
        const QString printer = PrinterOrSelected(GetLocalSetingText(aKind.PrinterKey));
        try {
            Log(QStringLiteral("Načetl jsem tiskovou sestavu"));
            // The engine prints the pages as prepared: the paper is fitted first.
            UpdateResponsivityPrint(fReport.Design());
            Log(QStringLiteral("Update responsivity"));
            fReport.ReportName = QStringLiteral("Bon");
            fReport.PrinterName = printer;
            Log(QStringLiteral("Vybrána bonová tiskárna"));
            Log(QStringLiteral("Připravuji report"));
            result = fReport.PrepareReport();
        } catch (const std::exception& error) {
            Log(QStringLiteral("Chyba při zpracování metody PrepareReport, bon nebyl vytisknut.") +
                QChar(13) + ErrorMessage(error));
            Chyba(kKitchenError);
            result = false;
        }
        if (result && aKind.Kitchen)
            Log(QStringLiteral("Zahajuji tisk bonu na tiskarne: ") + printer);
        // A queued ticket's printer is asked, and the ticket retried, on its queue's thread.
        if (result && !InstalledPrintQueues()) {
            try {
                const int status = GetCurrentPrinterStatus(printer);
                // Only the error bit stops the print; other status bits let it go on.
                if (status & psError) {
                    Log(QStringLiteral("Tiskárna není připravena, její stav je :") +
                        QString::number(status));
                    Chyba(kOffline);
                    result = false;
                }
            } catch (const std::exception& error) {
                Log(aKind.StatusErrorLog + QChar(13) + ErrorMessage(error));
                Chyba(kKitchenError);
                result = false;
            }
        }
        if (result)
            PrintWithRetry(printer, result);
    }
    Log(QStringLiteral("Vysledek tisku je: ") + PrintResultText(result));
    // The prepared pages are kept in fLastPages before Clear empties the report for the next
    // ticket.
    fLastPages = fReport.PreparedPages();
    fReport.Clear();
    return result;
}

bool TDataModuleBonTicket::LoadTicketTemplate(const TTicketKind& aKind, bool& aResult) {
    const QString original = ReportTemplateFile(aKind.Template);
    try {
        // A false return from the engine is passed on as it is. Only an exception leads to loading
        // the copy.
        aResult = fReport.LoadFromFile(original);
        return aResult;
    } catch (const std::exception& error) {
        Log(aKind.LoadRetryLog);
        ReportCaughtError(QString(), error);
    }
    const QString copy = QDir::current().filePath(aKind.Copy);
    // A failed copy is only logged, and loading from the copy's path is still tried after the
    // wait.
    if (!QFile::copy(original, copy))
        Log(aKind.CopyFailLog);
    WaitResponsive(kRetryWait);
    try {
        aResult = fReport.LoadFromFile(copy);
        return aResult;
    } catch (const std::exception& error) {
        Log(QStringLiteral("Opakovaný pokus o LoadFromFile nevyšel"));
        Chyba(kKitchenError);
        ReportCaughtError(QString(), error);
        aResult = false;
        return false;
    }
}

void TDataModuleBonTicket::PrintWithRetry(const QString& aPrinter, bool& aResult) {
    Log(QStringLiteral("Zahajuji tisk bonu na tiskarne: ") + aPrinter);
    // A queue that accepts the pages makes the result true at once. Otherwise the engine prints
    // directly.
    if (SubmitToPrintQueue(
            {fReport.PreparedPages(), aPrinter, fReport.ReportName, true, kOffline})) {
        aResult = true;
        return;
    }
    try {
        // A false return is accepted as is. Only an exception leads to the one retry after the
        // wait.
        aResult = fReport.Print();
        return;
    } catch (const std::exception& error) {
        ReportCaughtError(QString(), error);
    }
    WaitResponsive(kRetryWait);
    Log(QStringLiteral("Nepovedlo se Vytisknout bon, zkusim to zopakovat"));
    try {
        aResult = fReport.Print();
    } catch (const std::exception& error) {
        Log(QStringLiteral("Opakovaný pokus o vytisknutí bonu nevyšel"));
        aResult = false;
        Chyba(kKitchenError);
        ReportCaughtError(QString(), error);
    }
}

TDataModuleBonTicket& GetDataModuleBonTicket() {
    // A function-local static, so the module is built on first use and shared by every caller.
    static TDataModuleBonTicket instance;
    return instance;
}
