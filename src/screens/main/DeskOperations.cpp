/*
 * Works on the order of one desk shown in the order frame. It switches desks, reloads the desk's
 * lines from the server, sends the edited lines back, pays, cancels a line and prints kitchen
 * tickets. fDesk holds a copy of the current desk, while the lines live in the frame's
 * TListOrderItems. CloseDesk saves an edited desk before a switch and before a payment, then
 * reloads it. Optional hooks let the main window show the desk name, record timeline entries and
 * learn when a desk was shown or left; each hook is called only when set.
 */
#include "screens/main/DeskOperations.h"

#include "api/ClientRequestBonPrint.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "api/ClientRequestOrders.h"
#include "backoffice/Timeline.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "core/Version.h"
#include "prints/BonTicket.h"
#include "records/DataUser.h"
#include "screens/order/FrameOrder.h"

// The view points into the list's own lines and discounts, so it stays valid only while the list
// is not cleared or refilled.
TBillView BillView(const TListOrderItems& aItems) {
    TBillView view;
    for (const auto& line : aItems.Items())
        view.Items.push_back(line.get());
    for (const auto& discount : aItems.GetDiscounts())
        view.Discounts.push_back(discount.get());
    view.DeskName = aItems.DeskName();
    view.Note = aItems.GetNote();
    return view;
}

namespace {

// Same as BillView but without the desk name; CloseDesk sends this to the server.
TDeskContent DeskContent(const TListOrderItems& aItems) {
    TDeskContent content;
    for (const auto& line : aItems.Items())
        content.Items.push_back(line.get());
    for (const auto& discount : aItems.GetDiscounts())
        content.Discounts.push_back(discount.get());
    content.Note = aItems.GetNote();
    return content;
}

} // namespace

TDeskOperations::TDeskOperations(TFrameOrder& aFrame, TDeskHooks aHooks)
    : fFrame(aFrame), fHooks(std::move(aHooks)) {}

TDeskOperations::~TDeskOperations() = default;

// Empty while no desk is held.
QString TDeskOperations::DeskName() const {
    return fDesk ? fDesk->Name.str() : QString();
}

void TDeskOperations::AddTimeline(const QString& aText) {
    if (fHooks.Timeline)
        fHooks.Timeline->Add(aText);
}

// Unsent edits of the desk being left are sent first by CloseDesk(false). A null aDesk keeps the
// held copy but shows an empty name. Always returns true.
bool TDeskOperations::SetDesk(const TDataDesk* aDesk) {
    if (fFrame.GetItems().Changed())
        CloseDesk(false);
    if (aDesk) {
        fDesk = CloneAs(*aDesk);
        RefreshSez(false);
    }
    if (fHooks.ShowDeskName)
        fHooks.ShowDeskName(aDesk ? fDesk->Name.str() : QString());
    if (fHooks.DeskShown)
        fHooks.DeskShown();
    return true;
}

void TDeskOperations::SetStartupDesk() {
    // The desk is switched only when the server names one that exists; DeskLeft is called either
    // way.
    TClientRequestDesks request;
    if (request.ExecuteStartup() && request.Response.Desk && request.Response.Desk->Exists)
        SetDesk(request.Response.Desk.get());
    if (fHooks.DeskLeft)
        fHooks.DeskLeft();
}

template <class TList, class TDiscounts>
void TDeskOperations::ApplyContent(const TList& aLines, const TDiscounts* aDiscounts,
                                   const QString& aNote, bool aClosedOnly) {
    // Lines are appended to whatever the caller left in the list.
    TListOrderItems& items = fFrame.GetItems();
    for (const auto& line : aLines)
        items.Add(*line, false, false);
    int group = 0;
    int subGroup = fFrame.GetSubGroup();
    for (const auto& line : items.Items()) {
        if (line->IDGroup > group)
            group = line->IDGroup + 1;
        if (line->IDSubGroupX > subGroup)
            subGroup = line->IDSubGroupX + 1;
    }
    fFrame.SetGroup(group);
    fFrame.SetSubGroup(subGroup);
    bool hasDiscounts = false;
    if (aDiscounts) {
        // A discount already held with the same ID and desk is not added a second time.
        for (const auto& discount : *aDiscounts) {
            const TDataDiscount* held = items.GetDiscount(discount->ID);
            if (!held || held->IDDesk != discount->IDDesk)
                items.AddDiscount(*discount);
        }
        hasDiscounts = !aDiscounts->empty();
    }
    // A closed-only reload comes right before a send: a note typed here since the last
    // reload is the waiter's and must not be replaced by the server's older one.
    const bool noteEditedHere = aClosedOnly && items.GetNote() != fNoteAtReload;
    // Example: the last reload brought note "A" and the waiter typed "AB". A closed-only reload
    // bringing "A" keeps "AB", while a full reload takes "A" and records it.
    if (!noteEditedHere) {
        items.SetNote(aNote);
        fNoteAtReload = aNote;
    }
    // Only a full reload marks the list as unchanged; after a closed-only one the local edits
    // still count as unsent.
    if (!aClosedOnly)
        items.ClearChanged();
    items.RepaintButtons();
    // The summary is refreshed only when the server sent at least one discount.
    if (hasDiscounts)
        fFrame.RefreshFrameSummary();
}

void TDeskOperations::RefreshSez(bool aClosedOnly) {
    try {
        TClientRequestDeskItems request;
        // No desk, a request that did not run, or a refusal leaves the list untouched.
        if (!fDesk || !request.ExecuteList(fDesk->ID) || !request.Response.Status)
            return;
        TListOrderItems& items = fFrame.GetItems();
        fFrame.SetGroup(0);
        items.SetDeskName(DeskName());
        // When the answer has no lines, the group is already reset and the desk name set, but the
        // lines are kept.
        if (!request.Response.OrderItems)
            return;
        if (aClosedOnly)
            items.ClearClosedOnly();
        else
            items.Clear();
        ApplyContent(*request.Response.OrderItems,
                     request.Response.Discounts ? &*request.Response.Discounts : nullptr,
                     request.Response.Note, aClosedOnly);
    } catch (const std::exception& e) {
        Log(QStringLiteral("Error (TFrameOrder.RefreshSez): ") + QString::fromUtf8(e.what()));
    }
}

// Applies an answer fetched elsewhere. Unlike RefreshSez, it always reloads closed-only and treats
// an answer without lines as an empty list, so the discounts and note still apply.
void TDeskOperations::RefreshSezOffline(const TClientRequestDeskItems& aRequest,
                                        const QString& aDeskName) {
    if (!aRequest.Response.Status)
        return;
    try {
        TListOrderItems& items = fFrame.GetItems();
        fFrame.SetGroup(0);
        items.ClearClosedOnly();
        items.SetDeskName(aDeskName);
        static const TOwningList<TDataOrderItem> kNoLines;
        const auto& lines = aRequest.Response.OrderItems ? *aRequest.Response.OrderItems : kNoLines;
        ApplyContent(lines, aRequest.Response.Discounts ? &*aRequest.Response.Discounts : nullptr,
                     aRequest.Response.Note, true);
    } catch (const std::exception& e) {
        Log(QStringLiteral("Error (TFrameOrder.RefreshSez): ") + QString::fromUtf8(e.what()));
    }
}

void TDeskOperations::CloseDesk(bool aSetStartup) {
    TListOrderItems& items = fFrame.GetItems();
    // An unedited desk needs no send; the switch to the startup desk is made only when asked.
    if (!items.Changed()) {
        if (aSetStartup)
            SetStartupDesk();
        return;
    }
    // In fmNone mode the server's state is reloaded closed-only just before the send, keeping a
    // note typed here.
    if (fFrame.GetMode() == TFrameOrderMode::fmNone) {
        try {
            RefreshSez(true);
        } catch (const std::exception& e) {
            Log(QStringLiteral("chyba při obnoveni seznamu pred close") +
                QString::fromUtf8(e.what()));
        }
    }
    if (!fDesk)
        return;
    AddTimeline(QStringLiteral("Zavřen upravený stůl ") + DeskName());
    const TDeskContent content = DeskContent(items);
    TClientRequestDesks request;
    // A request that did not run returns with the list still marked changed, so a later CloseDesk
    // sends again.
    if (!request.ExecuteClose(fDesk->ID, content))
        return;
    if (!request.Response.Status) {
        // A refusal shows the server's message and likewise keeps the edits marked as changed.
        Chyba(request.Response.ErrorMessage);
        return;
    }
    // With the WindowMode setting, tickets are printed at payment instead, by
    // PrintTicketsAtPayment.
    if (!GetLocalSetingBool(QStringLiteral("WindowMode")))
        PrintTickets();
    items.ClearChanged();
    // A desk that is itself the startup desk is reloaded rather than fetched anew.
    if (aSetStartup && !fDesk->Startup)
        SetStartupDesk();
    else
        RefreshSez(false);
}

// Prints kitchen tickets. With KitchenProduction they go to the server through SendBonPrint and
// also print here only when ForceBonPrint is on. Tickets for the other products print separately
// when OtherProductsPrintBons is on and SetOrderItemsOther accepts the bill.
void TDeskOperations::PrintTickets() {
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    const TBillView bill = BillView(fFrame.GetItems());
    const bool kitchenProduction = GetLocalSetingBool(QStringLiteral("KitchenProduction"));
    if (tickets.SetOrderItems(bill)) {
        if (!kitchenProduction || GetLocalSetingBool(QStringLiteral("ForceBonPrint")))
            tickets.Print();
        if (kitchenProduction)
            SendBonPrint();
    }
    if (GetLocalSetingBool(QStringLiteral("OtherProductsPrintBons")) &&
        tickets.SetOrderItemsOther(bill))
        tickets.PrintOther();
}

void TDeskOperations::SendBonPrint() {
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    // Nothing is sent when the ticket module holds no items; each item becomes one row, with its
    // type as an int.
    if (tickets.GetPrintItems().empty())
        return;
    std::vector<TBonPrintItem> rows;
    for (const auto& item : tickets.GetPrintItems())
        rows.push_back(
            {int(item->ItemType), item->Id, item->Name, item->Count, item->IsAddon, item->IdGroup});
    try {
        TClientRequestBonPrint request(rows, GetVersion(), tickets.DeskName);
        // A refusal and an exception both show an error to the user.
        if (request.Execute() && !request.Response.Status)
            Chyba(request.Response.ErrorMessage);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při volání BonPrint na server. ") +
              QString::fromUtf8(e.what()));
    }
}

void TDeskOperations::CloseOrder(bool aSetStartup, const TPaymentChoice& aPayment) {
    // The last order is emptied first, so a failed payment leaves none behind.
    fLastOrder.ClearData();
    TListOrderItems& items = fFrame.GetItems();
    // An empty list is cleared and the method returns without calling DeskLeft.
    if (items.Count() == 0) {
        items.Clear();
        return;
    }
    try {
        // The note is read before CloseDesk, whose full reload replaces it with the server's, so
        // the order is created with the note typed here.
        const QString note = items.GetNote();
        if (items.Changed())
            CloseDesk(aSetStartup);
        TClientRequestOrders request;
        if (fDesk && request.ExecuteCreateByDesk(fDesk->ID, aPayment.OrderType,
                                                 aPayment.PaymentMethod, note, GetUser().ID)) {
            if (request.Response.Status && request.Response.Order) {
                fLastOrder.Assign(request.Response.Order.get());
                AddTimeline(QStringLiteral("Platba stolu ") + DeskName() +
                            QStringLiteral(" za celkem ") + DisplayPrice(fLastOrder.Total));
                if (GetLocalSetingBool(QStringLiteral("WindowMode")))
                    PrintTicketsAtPayment(note);
                if (aSetStartup)
                    SetStartupDesk();
                else
                    RefreshSez(false);
            } else {
                Chyba(request.Response.ErrorMessage);
            }
        }
    } catch (const std::exception& e) {
        Log(e);
    }
    // DeskLeft runs after a success, a refusal or an exception alike.
    if (fHooks.DeskLeft)
        fHooks.DeskLeft();
}

void TDeskOperations::PrintTicketsAtPayment(const QString& aNote) {
    TListOrderItems& items = fFrame.GetItems();
    // Every line's closed count is zeroed before the bill view is built from the lines.
    for (const auto& line : items.Items())
        line->ClosedCount = 0;
    SetLocalSeting(QStringLiteral("BonNumber"), fLastOrder.Number);
    SetLocalSeting(QStringLiteral("BonNote"), aNote);
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    const TBillView bill = BillView(items);
    const bool kitchenProduction = GetLocalSetingBool(QStringLiteral("KitchenProduction"));
    if (tickets.SetOrderItems(bill)) {
        // Unlike PrintTickets, kitchen production here only sends to the server, and ForceBonPrint
        // is not consulted.
        if (!kitchenProduction)
            tickets.Print();
        else
            SendBonPrint();
    }
    if (GetLocalSetingBool(QStringLiteral("OtherProductsPrintBons")) &&
        tickets.SetOrderItemsOther(bill))
        tickets.PrintOther();
    // After printing, every line's count is zeroed as well.
    for (const auto& line : items.Items())
        line->Count = 0;
}

void TDeskOperations::SaveStorno(Extended aCount, Extended aPrice, bool aToWareHouse) {
    // A zero count, no desk or no selected line sends nothing.
    if (aCount == 0 || !fDesk)
        return;
    TFrameDataOrderItem* checked = fFrame.GetSelectedOrderItem();
    if (!checked)
        return;
    TClientRequestDeskItems request;
    if (!request.ExecuteStorno(fDesk->ID, checked->ID, GetUser().ID, aCount, aPrice, aToWareHouse))
        return;
    if (!request.Response.Status) {
        Chyba(QStringLiteral("Položku se nepodařilo stornovat"));
        return;
    }
    // The line is reduced by the count the server reports as cancelled, while the timeline entry
    // states aCount.
    const Extended cancelled = request.Response.RealCount;
    AddTimeline(QStringLiteral("STORNO položky ") + FloatToStr(aCount) + QStringLiteral("x ") +
                checked->Name.str() + QStringLiteral(" (") + FloatToStr(aCount * checked->Price) +
                QStringLiteral(" Kč) ze stolu ") + DeskName() +
                (aToWareHouse ? QStringLiteral(" - naskladněno ANO")
                              : QStringLiteral(" - naskladněno NE")));
    checked->SetCount(checked->Count - cancelled);
    checked->SetClosedCount(checked->ClosedCount - cancelled);
    // Read before Update, so the summary is refreshed whenever the list held discounts.
    const bool hasDiscounts = !fFrame.GetItems().GetDiscounts().empty();
    fFrame.GetItems().Update(*checked);
    if (hasDiscounts)
        fFrame.RefreshFrameSummary();
}
