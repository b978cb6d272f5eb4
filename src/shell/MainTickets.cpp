/*
 * Prints the kitchen tickets and the cancellation tickets that follow a bill's send, payment or
 * cancel, as the local settings choose. WindowMode moves the tickets from send to payment.
 * KitchenProduction sends the rows to the server through BonPrint, and ForceBonPrint prints them
 * here as well. Both paths share the module from GetDataModuleBonTicket, whose SetOrderItems runs
 * before Print or GetPrintItems. TicketCounts counts a kitchen ticket once when it printed here or
 * the server took it.
 */
#include "shell/MainTickets.h"

#include "api/ClientRequestBonPrint.h"
#include "core/LocalSettings.h"
#include "core/SupportLibrary.h"
#include "core/Version.h"
#include "prints/BillCopy.h"
#include "prints/BillView.h"
#include "prints/BonTicket.h"
#include "prints/StornoTicket.h"
#include "prints/TicketCounts.h"
#include "records/DataProduct.h"

namespace {

// Reads a local setting as a boolean, under its Latin-1 key.
bool Setting(const char* aKey) {
    return GetLocalSetingBool(QString::fromLatin1(aKey));
}

// True when the server took the rows. The rows of stations without a display print here,
// unless the ticket printed here already.
bool SendBonPrint(const TBillView& aBill, bool aPrintedHere) {
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    // The kitchen rows again: a print that waited may have built other rows meanwhile.
    if (!tickets.SetOrderItems(aBill))
        return false;
    // Each print item becomes a row: its type as an int, id, name, count, add-on flag and group.
    std::vector<TBonPrintItem> rows;
    for (const auto& item : tickets.GetPrintItems())
        rows.push_back(
            {int(item->ItemType), item->Id, item->Name, item->Count, item->IsAddon, item->IdGroup});
    try {
        TClientRequestBonPrint request(rows, GetVersion(), tickets.DeskName);
        // A request that did not execute returns false and shows no message here.
        if (!request.Execute())
            return false;
        if (!request.Response.Status)
            Chyba(request.Response.ErrorMessage);
        else if (!request.OfflineRows.empty() && !aPrintedHere)
            tickets.PrintBackup(request.OfflineRows);
        return request.Response.Status;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při volání BonPrint na server. ") +
              QString::fromUtf8(e.what()));
        return false;
    }
}

void PrintTickets(const TBillView& aBill, bool aForceLocal) {
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    const bool kitchenProduction = Setting("KitchenProduction");
    if (tickets.SetOrderItems(aBill)) {
        bool handed = false;
        // Without KitchenProduction the tickets always print here; with it they print here only
        // when forced. Example: KitchenProduction on and aForceLocal false gives no local print,
        // only SendBonPrint.
        const bool printHere = !kitchenProduction || aForceLocal;
        if (printHere)
            handed = tickets.Print();
        if (kitchenProduction)
            handed = SendBonPrint(aBill, printHere) || handed;
        if (handed)
            TicketCounts::Count(TicketCounts::TKind::Kitchen);
    }
    // The other products' ticket prints only when OtherProductsPrintBons is on and
    // SetOrderItemsOther succeeds; it is counted only when PrintOther succeeds.
    if (Setting("OtherProductsPrintBons") && tickets.SetOrderItemsOther(aBill) &&
        tickets.PrintOther())
        TicketCounts::Count(TicketCounts::TKind::Other);
}

} // namespace

void PrintTicketsAfterSend(const TSentBill& aSent) {
    // In WindowMode nothing prints at send; PrintTicketsAfterPayment prints the tickets instead.
    if (Setting("WindowMode"))
        return;
    PrintTickets(BillViewOf(aSent), Setting("ForceBonPrint"));
}

void PrintTicketsAfterPayment(const TSentBill& aPaid, const TDataOrder& aOrder) {
    if (!Setting("WindowMode"))
        return;
    // The order's number and note are stored as the local settings BonNumber and BonNote before
    // the tickets print.
    SetLocalSeting(QStringLiteral("BonNumber"), aOrder.Number);
    SetLocalSeting(QStringLiteral("BonNote"), aPaid.Note);
    TBillCopy bill(BillViewOf(aPaid));
    // Every line is marked new, so the whole paid order prints and not only the lines that
    // changed.
    bill.MarkAllNew();
    PrintTickets(bill.View(), false);
}

void PrintTicketAfterCancel(const TCancelledItem& aItem) {
    // A counter sale prints its tickets at payment: nothing was prepared yet.
    if (Setting("WindowMode"))
        return;
    TDataProduct product;
    product.GetDataFromCache(aItem.ProductID);
    // A half portion's name gets the prefix "1/2 ".
    QString name = aItem.IsHalf ? QStringLiteral("1/2 ") + aItem.Name : aItem.Name;
    const TStornoTicket ticket{aItem.DeskName, name, aItem.Count, aItem.Note};
    // A product that is not in the cache, or has no OnTableClose, goes only to the other-products
    // printer, and only when OtherProductsPrintBons is on.
    if (!product.Exists || !product.OnTableClose) {
        if (Setting("OtherProductsPrintBons"))
            PrintStornoTicket(ticket, QStringLiteral("BonsOtherProductsPrinter"));
        return;
    }
    const bool kitchenProduction = Setting("KitchenProduction");
    // The local STORNO ticket prints when there is no kitchen production, or, with it, when
    // ForceBonPrint is on.
    if (!kitchenProduction || Setting("ForceBonPrint"))
        PrintStornoTicket(ticket, QStringLiteral("BonsPrinter"));
    if (!kitchenProduction)
        return;
    // The kitchen production takes it as its rows: the cancelled units as a negative count.
    if (!aItem.Note.isEmpty())
        name += u'(' + aItem.Note + u')';
    const std::vector<TBonPrintItem> rows{
        {TBonPrintItem::Product, QString::number(aItem.IsHalf ? -aItem.ProductID : aItem.ProductID),
         name, -aItem.Count, false, aItem.Group}};
    try {
        TClientRequestBonPrint request(rows, GetVersion(), aItem.DeskName);
        if (request.Execute() && !request.Response.Status)
            Chyba(request.Response.ErrorMessage);
        // No display shows the cancellation: the kitchen's printer does, unless it just did.
        else if (!request.OfflineRows.empty() && !Setting("ForceBonPrint"))
            PrintStornoTicket({QStringLiteral("ZÁLOHA ") + aItem.DeskName, ticket.Name,
                               ticket.Count, ticket.Note},
                              QStringLiteral("BonsPrinter"));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při volání BonPrint na server. ") +
              QString::fromUtf8(e.what()));
    }
}
