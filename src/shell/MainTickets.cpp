#include "shell/MainTickets.h"

#include "api/ClientRequestBonPrint.h"
#include "core/LocalSettings.h"
#include "core/SupportLibrary.h"
#include "core/Version.h"
#include "prints/BillCopy.h"
#include "prints/BillView.h"
#include "prints/BonTicket.h"
#include "prints/TicketCounts.h"

namespace {

bool Setting(const char* aKey) {
    return GetLocalSetingBool(QString::fromLatin1(aKey));
}

// True when the server took the rows.
bool SendBonPrint(const TBillView& aBill) {
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    // The kitchen rows again: a print that waited may have built other rows meanwhile.
    if (!tickets.SetOrderItems(aBill))
        return false;
    std::vector<TBonPrintItem> rows;
    for (const auto& item : tickets.GetPrintItems())
        rows.push_back(
            {int(item->ItemType), item->Id, item->Name, item->Count, item->IsAddon, item->IdGroup});
    try {
        TClientRequestBonPrint request(rows, GetVersion(), tickets.DeskName);
        if (!request.Execute())
            return false;
        if (!request.Response.Status)
            Chyba(request.Response.ErrorMessage);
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
        if (!kitchenProduction || aForceLocal)
            handed = tickets.Print();
        if (kitchenProduction)
            handed = SendBonPrint(aBill) || handed;
        if (handed)
            TicketCounts::Count(TicketCounts::TKind::Kitchen);
    }
    if (Setting("OtherProductsPrintBons") && tickets.SetOrderItemsOther(aBill) &&
        tickets.PrintOther())
        TicketCounts::Count(TicketCounts::TKind::Other);
}

} // namespace

void PrintTicketsAfterSend(const TSentBill& aSent) {
    if (Setting("WindowMode"))
        return;
    PrintTickets(BillViewOf(aSent), Setting("ForceBonPrint"));
}

void PrintTicketsAfterPayment(const TSentBill& aPaid, const TDataOrder& aOrder) {
    if (!Setting("WindowMode"))
        return;
    SetLocalSeting(QStringLiteral("BonNumber"), aOrder.Number);
    SetLocalSeting(QStringLiteral("BonNote"), aPaid.Note);
    TBillCopy bill(BillViewOf(aPaid));
    bill.MarkAllNew();
    PrintTickets(bill.View(), false);
}
