/*
 * Runs the open table's life on the order screen: opening it, reloading its lines from the server,
 * sending changes, paying, printing kitchen tickets and cancelling lines. The bill itself lives in
 * the frame's item list. These operations fill it from server responses, and while they do so
 * (fApplying above zero) its change hook journals nothing. Every other change goes to the
 * terminal's unsent journal, which is read back when the table opens and cleared once the server
 * has the lines or the table is paid. Sends and payments run inside WhileBusy. While fBusy is
 * above zero, opening, closing, paying and cancelling are refused, and reloads handed in from
 * outside wait until the last busy scope ends.
 */
#include "screens/order/DeskOperations.h"

#include "api/ClientRequestBonPrint.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "api/ClientRequestOrders.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "core/Version.h"
#include "orders/journal/UnsentContent.h"
#include "orders/journal/UnsentJournal.h"
#include "prints/BillCopy.h"
#include "prints/BonTicket.h"
#include "records/DataUser.h"
#include "screens/order/FrameOrder.h"

#include <utility>

// Gathers pointers to the bill's lines and discounts, plus its table name and note. The view is
// only as valid as those lines, so SendChanges and PrintTicketsAtPayment make a TBillCopy from it
// for printing.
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

const QString kServerNotAnswering =
    QStringLiteral("Server neodpovídá. Změny zůstávají v tomto terminálu; odešlete je znovu, "
                   "až bude server dostupný.");

namespace {

// Gathers the same as BillView except the table name. This is what the server receives on close
// and what the journal writes.
TDeskContent DeskContent(const TListOrderItems& aItems) {
    TDeskContent content;
    for (const auto& line : aItems.Items())
        content.Items.push_back(line.get());
    for (const auto& discount : aItems.GetDiscounts())
        content.Discounts.push_back(discount.get());
    content.Note = aItems.GetNote();
    return content;
}

// The server's lines are being put on the bill: no change of the waiter's.
class TApplying {
public:
    // Counts depth rather than setting a flag, so nested scopes keep the change hook silent until
    // the outermost one ends.
    explicit TApplying(int& aDepth) : fDepth(aDepth) { ++fDepth; }
    ~TApplying() { --fDepth; }
    TApplying(const TApplying&) = delete;
    TApplying& operator=(const TApplying&) = delete;

private:
    int& fDepth;
};

} // namespace

TDeskOperations::TDeskOperations(TFrameOrder& aFrame, TDeskHooks aHooks)
    : fFrame(aFrame), fHooks(std::move(aHooks)) {}

TDeskOperations::~TDeskOperations() {
    // The bill's frame may outlive these operations.
    if (fJournal)
        fFrame.GetItems().SetChangeHook({});
}

// Raises fBusy while aAction runs and returns its result. The guard's destructor lowers the count
// even when aAction throws. Only the outermost exit reloads a table that was handed in meanwhile:
// the whole bill when it has no changes, only the closed lines when it still has some.
template <class TAction> auto TDeskOperations::WhileBusy(TAction aAction) {
    ++fBusy;
    struct TLeave {
        TDeskOperations& Owner;
        ~TLeave() {
            // Lines just sent are still the terminal's own copies: only a whole reload
            // replaces them; unsent lines are kept by a reload of the sent ones.
            if (--Owner.fBusy == 0 && std::exchange(Owner.fPushedMeanwhile, false))
                Owner.RefreshSez(Owner.fFrame.GetItems().Changed());
        }
    } leave{*this};
    return aAction();
}

QString TDeskOperations::DeskName() const {
    return fDesk ? fDesk->Name.str() : QString();
}

void TDeskOperations::AddTimeline(const QString& aText) {
    if (fHooks.AddTimeline)
        fHooks.AddTimeline(aText);
}

// With no journal the change hook is removed, so edits are recorded nowhere on the terminal.
void TDeskOperations::SetJournal(TUnsentJournal* aJournal) {
    fJournal = aJournal;
    if (aJournal)
        fFrame.GetItems().SetChangeHook([this] { JournalChanges(); });
    else
        fFrame.GetItems().SetChangeHook({});
}

// Nothing is journaled while server lines are being applied, with no table open, or when the bill
// holds no waiter changes. Otherwise the whole current bill is written as the entry, not just the
// latest edit.
void TDeskOperations::JournalChanges() {
    TListOrderItems& items = fFrame.GetItems();
    if (!fJournal || fApplying > 0 || !fDesk || !items.Changed())
        return;
    const TDeskContent content = DeskContent(items);
    TUnsentEntry entry;
    entry.DeskID = fDesk->ID;
    entry.DeskName = DeskName();
    entry.UserID = GetUser().ID;
    entry.UserName = GetUser().Name.str();
    entry.Since = QDateTime::currentDateTimeUtc();
    // The last argument records whether the note differs from the one last loaded, so a merge
    // restores the note only when the waiter changed it.
    entry.Content = fJournalText.Write(content.Items, content.Discounts, content.Note,
                                       items.GetNote() != fNoteAtReload);
    const bool saved = fJournal->Save(entry);
    // The error shows once per run of failures: fJournalFailed stays true until a save succeeds.
    if (!saved && !fJournalFailed)
        Chyba(QStringLiteral("Změny stolu se nepodařilo uložit do deníku terminálu. Odešlete je "
                             "co nejdříve."));
    fJournalFailed = !saved;
    // UnsentChanged fires only for the first saved entry since fJournaled was last reset; later
    // saves for the same table stay quiet.
    if (saved && !std::exchange(fJournaled, true) && fHooks.UnsentChanged)
        fHooks.UnsentChanged();
}

// Notifies UnsentChanged whenever a journal is set, even if the table had no entry.
void TDeskOperations::ClearJournal(int aDeskID) {
    if (!fJournal)
        return;
    fJournal->Clear(aDeskID);
    fJournaled = false;
    if (fHooks.UnsentChanged)
        fHooks.UnsentChanged();
}

// aLoaded tells whether the server's list was just loaded. The entry's lines are added on top of
// whatever the bill then holds.
void TDeskOperations::MergeJournal(const std::optional<TUnsentEntry>& aEntry, bool aLoaded) {
    if (!fJournal || !fDesk)
        return;
    TListOrderItems& items = fFrame.GetItems();
    const TApplying applying(fApplying);
    // Without the server's list the bill may still show the table left, whose changes the
    // journal holds.
    if (!aLoaded && !fJournalFailed) {
        items.Clear();
        items.SetDeskName(DeskName());
        fNoteAtReload.clear();
    }
    const std::optional<TUnsentContent> content =
        aEntry ? ReadUnsentContent(aEntry->Content) : std::nullopt;
    // fJournaled follows whether an entry exists, even when its content cannot be read, so a later
    // whole reload still clears that entry.
    fJournaled = aEntry.has_value();
    if (!content)
        return;
    for (const auto& line : UnsentLines(*content))
        items.Add(*line, false, false);
    for (const auto& discount : UnsentDiscounts(*content))
        items.AddDiscount(*discount);
    if (content->NoteChanged)
        items.SetNote(content->Note);
    items.RepaintButtons();
    fFrame.RefreshFrameSummary();
    Log(QStringLiteral("Stůl ") + DeskName() +
        QStringLiteral(": neodeslané změny z deníku terminálu jsou znovu na účtu (") +
        aEntry->UserName + QStringLiteral(")"));
}

// Returns false and does nothing while a send or payment runs. A bill with changes is first sent
// through CloseDesk(false), and the new table opens whatever that send's result.
bool TDeskOperations::SetDesk(const TDataDesk* aDesk) {
    if (Busy())
        return false;
    if (fFrame.GetItems().Changed())
        CloseDesk(false);
    if (aDesk) {
        fDesk = CloneAs(*aDesk);
        // Read before the reload, which drops a row it does not know to be merged.
        const std::optional<TUnsentEntry> entry =
            fJournal ? fJournal->Find(fDesk->ID) : std::nullopt;
        fJournaled = false;
        // The reload's success is passed as aLoaded, so when the server is unreachable the merge
        // rebuilds the bill from the journal alone.
        MergeJournal(entry, RefreshSez(false));
    }
    if (fHooks.ShowDeskName)
        fHooks.ShowDeskName(aDesk ? fDesk->Name.str() : QString());
    if (fHooks.DeskShown)
        fHooks.DeskShown();
    return true;
}

// DeskLeft is called whether or not the startup table could be fetched and opened.
void TDeskOperations::SetStartupDesk() {
    TClientRequestDesks request;
    if (request.ExecuteStartup() && request.Response.Desk && request.Response.Desk->Exists)
        SetDesk(request.Response.Desk.get());
    if (fHooks.DeskLeft)
        fHooks.DeskLeft();
}

template <class TList, class TDiscounts>
void TDeskOperations::ApplyContent(const TList& aLines, const TDiscounts* aDiscounts,
                                   const QString& aNote, bool aClosedOnly) {
    TListOrderItems& items = fFrame.GetItems();
    for (const auto& line : aLines)
        items.Add(*line, false, false);
    // The group restarts from 0 and the sub-group from the frame's current one. Each loaded line
    // whose number exceeds the running value sets it to that number plus one.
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
        // A server discount is added only when the bill lacks that ID or holds it for another
        // table, so a closed-only reload does not duplicate discounts it kept.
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
    if (!noteEditedHere) {
        items.SetNote(aNote);
        fNoteAtReload = aNote;
    }
    // Only a whole reload marks the bill unchanged. After a closed-only reload, the waiter's
    // unsent lines still count as changes.
    if (!aClosedOnly)
        items.ClearChanged();
    items.RepaintButtons();
    if (hasDiscounts)
        fFrame.RefreshFrameSummary();
}

// Returns false with no table, no answer, a refused status or an exception, and then the bill is
// left as it was. A response without lines returns true after only resetting the group and setting
// the name.
bool TDeskOperations::RefreshSez(bool aClosedOnly) {
    try {
        TClientRequestDeskItems request;
        if (!fDesk || !request.ExecuteList(fDesk->ID) || !request.Response.Status)
            return false;
        const TApplying applying(fApplying);
        TListOrderItems& items = fFrame.GetItems();
        fFrame.SetGroup(0);
        items.SetDeskName(DeskName());
        if (!request.Response.OrderItems)
            return true;
        if (aClosedOnly)
            items.ClearClosedOnly();
        else
            items.Clear();
        ApplyContent(*request.Response.OrderItems,
                     request.Response.Discounts ? &*request.Response.Discounts : nullptr,
                     request.Response.Note, aClosedOnly);
        // A whole reload leaves nothing unsent on the bill (a transfer may have sent its new
        // lines from another table): the journal follows the bill.
        if (!aClosedOnly && fJournaled)
            ClearJournal(fDesk->ID);
        return true;
    } catch (const std::exception& e) {
        Log(QStringLiteral("Error (TFrameOrder.RefreshSez): ") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Applies a response the caller already has, always as a closed-only reload, so the waiter's
// unsent lines and a note typed here survive.
void TDeskOperations::RefreshSezOffline(const TClientRequestDeskItems& aRequest,
                                        const QString& aDeskName) {
    if (!aRequest.Response.Status)
        return;
    if (Busy()) {
        // The lines under a send or a payment stay as they are; the table is reloaded after it.
        fPushedMeanwhile = true;
        return;
    }
    try {
        const TApplying applying(fApplying);
        TListOrderItems& items = fFrame.GetItems();
        fFrame.SetGroup(0);
        items.ClearClosedOnly();
        items.SetDeskName(aDeskName);
        // A response without lines is read as an empty list, so the closed lines are still
        // cleared.
        static const TOwningList<TDataOrderItem> kNoLines;
        const auto& lines = aRequest.Response.OrderItems ? *aRequest.Response.OrderItems : kNoLines;
        ApplyContent(lines, aRequest.Response.Discounts ? &*aRequest.Response.Discounts : nullptr,
                     aRequest.Response.Note, true);
    } catch (const std::exception& e) {
        Log(QStringLiteral("Error (TFrameOrder.RefreshSez): ") + QString::fromUtf8(e.what()));
    }
}

// After a refused or unanswered send nothing more happens and the bill keeps its changes. After a
// successful send, a startup table that is already open is reloaded rather than opened again.
void TDeskOperations::CloseDesk(bool aSetStartup) {
    if (Busy())
        return;
    const TSendResult result = WhileBusy([this] { return SendChanges(); });
    if (result == TSendResult::NothingToSend) {
        if (aSetStartup)
            SetStartupDesk();
    } else if (result == TSendResult::Sent) {
        if (aSetStartup && !fDesk->Startup)
            SetStartupDesk();
        else
            RefreshSez(false);
    }
}

TDeskOperations::TSendResult TDeskOperations::SendChanges() {
    TListOrderItems& items = fFrame.GetItems();
    if (!items.Changed())
        return TSendResult::NothingToSend;
    // In mode fmNone the server's closed lines are reloaded before the send, keeping the unsent
    // lines and any note typed here.
    if (fFrame.GetMode() == TFrameOrderMode::fmNone) {
        try {
            RefreshSez(true);
        } catch (const std::exception& e) {
            Log(QStringLiteral("chyba při obnoveni seznamu pred close") +
                QString::fromUtf8(e.what()));
        }
    }
    if (!fDesk)
        return TSendResult::NothingToSend;
    AddTimeline(QStringLiteral("Zavřen upravený stůl ") + DeskName());
    TClientRequestDesks request;
    if (!request.ExecuteClose(fDesk->ID, DeskContent(items))) {
        Chyba(kServerNotAnswering);
        return TSendResult::NotAnswering;
    }
    if (!request.Response.Status) {
        Chyba(request.Response.ErrorMessage);
        return TSendResult::Refused;
    }
    // The tickets are built from a copy before anything can wait: a print that waits for
    // its printer lets notifications run.
    const TBillCopy sent(BillView(items));
    // The bill is marked unchanged and the journal cleared only after the server accepted the
    // lines; a refused or unanswered send keeps both.
    items.ClearChanged();
    ClearJournal(fDesk->ID);
    // In WindowMode the tickets are printed at payment instead, by PrintTicketsAtPayment.
    if (!GetLocalSetingBool(QStringLiteral("WindowMode")))
        PrintTickets(sent.View());
    return TSendResult::Sent;
}

// With KitchenProduction the kitchen rows go to the server and are printed here only under
// ForceBonPrint; without it they are printed here. Other products print under their own setting.
void TDeskOperations::PrintTickets(const TBillView& aBill) {
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    const bool kitchenProduction = GetLocalSetingBool(QStringLiteral("KitchenProduction"));
    if (tickets.SetOrderItems(aBill)) {
        if (!kitchenProduction || GetLocalSetingBool(QStringLiteral("ForceBonPrint")))
            tickets.Print();
        if (kitchenProduction)
            SendBonPrint(aBill);
    }
    if (GetLocalSetingBool(QStringLiteral("OtherProductsPrintBons")) &&
        tickets.SetOrderItemsOther(aBill))
        tickets.PrintOther();
}

void TDeskOperations::SendBonPrint(const TBillView& aBill) {
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    // The kitchen rows again: a print that waited may have built other rows meanwhile.
    if (!tickets.SetOrderItems(aBill))
        return;
    std::vector<TBonPrintItem> rows;
    for (const auto& item : tickets.GetPrintItems())
        rows.push_back(
            {int(item->ItemType), item->Id, item->Name, item->Count, item->IsAddon, item->IdGroup});
    try {
        TClientRequestBonPrint request(rows, GetVersion(), tickets.DeskName);
        // A request that gets no answer passes silently; only an answer with a refused status
        // shows its message.
        if (request.Execute() && !request.Response.Status)
            Chyba(request.Response.ErrorMessage);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při volání BonPrint na server. ") +
              QString::fromUtf8(e.what()));
    }
}

// fLastOrder is cleared first, so a failed payment leaves no earlier order behind. An empty bill
// is cleared and refused without calling DeskLeft. Otherwise DeskLeft runs whether or not the
// payment went through.
bool TDeskOperations::CloseOrder(bool aSetStartup, const TPaymentChoice& aPayment) {
    if (Busy())
        return false;
    fLastOrder.ClearData();
    TListOrderItems& items = fFrame.GetItems();
    if (items.Count() == 0) {
        items.Clear();
        return false;
    }
    const bool paid = WhileBusy([&] { return PayDesk(aPayment); });
    if (paid) {
        if (aSetStartup)
            SetStartupDesk();
        else
            RefreshSez(false);
    }
    if (fHooks.DeskLeft)
        fHooks.DeskLeft();
    return paid;
}

bool TDeskOperations::PayDesk(const TPaymentChoice& aPayment) {
    if (!fDesk)
        return false;
    // The table asked for is the table paid, whatever a send shows meanwhile.
    const int deskID = fDesk->ID;
    const QString deskName = DeskName();
    TListOrderItems& items = fFrame.GetItems();
    try {
        // The note is read before the send, because the send's closed-only reload may replace an
        // unedited note with the server's.
        const QString note = items.GetNote();
        const TSendResult sent = SendChanges();
        if (sent == TSendResult::Refused || sent == TSendResult::NotAnswering) {
            // Paying now would leave out the lines the server has not taken.
            Log(QStringLiteral("Platba stolu ") + deskName +
                QStringLiteral(" odmítnuta: stůl má neodeslané položky"));
            return false;
        }
        TClientRequestOrders request;
        if (!request.ExecuteCreateByDesk(deskID, aPayment.OrderType, aPayment.PaymentMethod, note,
                                         GetUser().ID)) {
            Chyba(kServerNotAnswering);
            return false;
        }
        if (!request.Response.Status || !request.Response.Order) {
            Chyba(request.Response.ErrorMessage);
            return false;
        }
        fLastOrder.Assign(request.Response.Order.get());
        // The journal is cleared by the ID captured above, not by whatever table fDesk holds now.
        ClearJournal(deskID);
        AddTimeline(QStringLiteral("Platba stolu ") + deskName + QStringLiteral(" za celkem ") +
                    DisplayPrice(fLastOrder.Total));
        if (GetLocalSetingBool(QStringLiteral("WindowMode")))
            PrintTicketsAtPayment(note);
        return fLastOrder.Exists;
    } catch (const std::exception& e) {
        Log(e);
        // After an exception the result still reports whether the order was created, so a failure
        // in printing after the server took the payment counts as paid.
        return fLastOrder.Exists;
    }
}

void TDeskOperations::PrintTicketsAtPayment(const QString& aNote) {
    TListOrderItems& items = fFrame.GetItems();
    // The order's number and note are stored in local settings before any ticket is built.
    SetLocalSeting(QStringLiteral("BonNumber"), fLastOrder.Number);
    SetLocalSeting(QStringLiteral("BonNote"), aNote);
    TBillCopy bill(BillView(items));
    // The tickets use a copy with every line marked new. The live lines' counts are set to 0 only
    // after the copy is taken.
    bill.MarkAllNew();
    for (const auto& line : items.Items())
        line->Count = 0;
    TDataModuleBonTicket& tickets = GetDataModuleBonTicket();
    const bool kitchenProduction = GetLocalSetingBool(QStringLiteral("KitchenProduction"));
    if (tickets.SetOrderItems(bill.View())) {
        // Unlike PrintTickets, kitchen production here either prints or sends to the server, never
        // both.
        if (!kitchenProduction)
            tickets.Print();
        else
            SendBonPrint(bill.View());
    }
    if (GetLocalSetingBool(QStringLiteral("OtherProductsPrintBons")) &&
        tickets.SetOrderItemsOther(bill.View()))
        tickets.PrintOther();
}

void TDeskOperations::SaveStorno(int aOrderItemID, Extended aCount, Extended aPrice,
                                 bool aToWareHouse) {
    // While a send or a payment holds the table, its lines stay as they are.
    if (aCount == 0 || !fDesk || Busy())
        return;
    TFrameDataOrderItem* checked = nullptr;
    // ID 0 never matches. If several lines share the ID, the last one is taken.
    for (const auto& line : fFrame.GetItems().Items())
        if (line->ID == aOrderItemID && aOrderItemID != 0)
            checked = line.get();
    if (!checked) {
        Chyba(QStringLiteral("Položku se nepodařilo stornovat"));
        return;
    }
    TClientRequestDeskItems request;
    if (!request.ExecuteStorno(fDesk->ID, checked->ID, GetUser().ID, aCount, aPrice,
                               aToWareHouse)) {
        Chyba(kServerNotAnswering);
        return;
    }
    if (!request.Response.Status) {
        Chyba(QStringLiteral("Položku se nepodařilo stornovat"));
        return;
    }
    // The server's RealCount is subtracted, which may differ from the count asked for, while the
    // timeline records aCount. For example, Count 3 and ClosedCount 3 with RealCount 2 leave 1 and
    // 1.
    const Extended cancelled = request.Response.RealCount;
    AddTimeline(QStringLiteral("STORNO položky ") + FloatToStr(aCount) + QStringLiteral("x ") +
                checked->Name.str() + QStringLiteral(" (") + FloatToStr(aCount * checked->Price) +
                QStringLiteral(" Kč) ze stolu ") + DeskName() +
                (aToWareHouse ? QStringLiteral(" - naskladněno ANO")
                              : QStringLiteral(" - naskladněno NE")));
    checked->SetCount(checked->Count - cancelled);
    checked->SetClosedCount(checked->ClosedCount - cancelled);
    // The line's discount amount follows its count, as the server recounts it.
    if (!checked->DiscountType.str().isEmpty())
        checked->SetRealDiscount(checked->GetRealDiscount());
    // Checked before the update; the summary is refreshed only when the bill has discounts.
    const bool hasDiscounts = !fFrame.GetItems().GetDiscounts().empty();
    fFrame.GetItems().Update(*checked);
    if (hasDiscounts)
        fFrame.RefreshFrameSummary();
    // What the server has not taken stays journaled with the counts it now has.
    if (!fFrame.GetItems().Changed())
        ClearJournal(fDesk->ID);
}
