/*
 * Connects one bill's table to the server: showing and reloading it, applying pushed content,
 * sending the waiter's operations, paying, cancelling and moving lines. Every place that puts the
 * server's content onto the bill holds a TApplying, so the bill's OperationsChanged signal does
 * not journal that content. JournalOperations saves the remaining operations to the unsent
 * journal, or clears the entry once nothing is unsent. Sends and payments run inside WhileBusy,
 * which refuses other table operations meanwhile and reloads the table afterwards if a push
 * arrived. SendChanges repeats SendOnce when a refusal brought the table's current content and all
 * the waiter's operations still applied.
 */
#include "api/bill/DeskOperations.h"

#include "api/ClientAPI.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "api/ClientRequestOrders.h"
#include "api/ClientRequestTransfer.h"
#include "api/DeskSnapshotReader.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "orders/journal/UnsentJournal.h"
#include "records/DataUser.h"
#include "records/ServerIdentity.h"

#include <utility>

const QString kServerNotAnswering =
    QStringLiteral("Server neodpovídá. Změny zůstávají v tomto terminálu; odešlete je znovu, "
                   "až bude server dostupný.");

// Journal entries are keyed by this value, so an entry saved under one server identity or address
// is found only under the same key.
QString JournalServerKey() {
    const QString identity = GetServerIdentity().ID;
    if (!identity.isEmpty())
        return identity;
    return ClientAPI().GetServerIP() + u':' + QString::number(ClientAPI().GetPort());
}

namespace {

// A refused send is played again on the table as it is now at most this many times: each
// time another terminal changed the table in the moment between.
constexpr int kSendAttempts = 5;
// The server's code for a desk that is no longer open (paid or closed on another terminal).
constexpr int kDeskClosedCode = 1030;

// The content holds pointers into the bill's lines and discounts, so it stays valid only while the
// bill is unchanged; SendOnce builds it immediately before the request.
TDeskContent ContentOf(const TBill& aBill) {
    TDeskContent content;
    for (const auto& line : aBill.Lines())
        content.Items.push_back(line.get());
    for (const auto& discount : aBill.Discounts())
        content.Discounts.push_back(discount.get());
    content.Note = aBill.Note();
    return content;
}

// The order as the server stored it, for the tickets of a counter sale.
TSentBill PaidBill(const QString& aDeskName, const TDataOrder& aOrder, const QString& aNote) {
    TSentBill paid;
    paid.DeskName = aDeskName;
    paid.Note = aNote;
    if (!aOrder.Items)
        return paid;
    // Each item is inserted at the front, so the lines come out in reverse order of the order's
    // items; an order with no Items yields a bill with only the name and note.
    for (const auto& item : *aOrder.Items) {
        auto line = std::make_unique<TBillLine>();
        CopyOrderLine(*line, *item);
        paid.Lines.insert(paid.Lines.begin(), std::move(line));
    }
    return paid;
}

// The server's content is being put on the bill: no operation of the waiter's.
class TApplying {
public:
    // The counter nests: Reopen calls RefreshSez inside its own TApplying, the depth reaches 2,
    // and JournalOperations stays silent until both have ended.
    explicit TApplying(int& aDepth) : fDepth(aDepth) { ++fDepth; }
    ~TApplying() { --fDepth; }
    TApplying(const TApplying&) = delete;
    TApplying& operator=(const TApplying&) = delete;

private:
    int& fDepth;
};

} // namespace

TDeskOperations::TDeskOperations(TBill& aBill, TDeskHooks aHooks)
    : fBill(aBill), fHooks(std::move(aHooks)) {}

TDeskOperations::~TDeskOperations() {
    SetJournal(nullptr);
}

// fBusy counts nested sections. Only the outermost exit reloads the table, and only when a push
// arrived meanwhile. std::exchange clears the flag, so any number of pushes during one send cause
// a single reload, which runs after aAction has returned its result.
template <class TAction> auto TDeskOperations::WhileBusy(TAction aAction) {
    ++fBusy;
    struct TLeave {
        TDeskOperations& Owner;
        ~TLeave() {
            if (--Owner.fBusy == 0 && std::exchange(Owner.fPushedMeanwhile, false))
                Owner.RefreshSez();
        }
    } leave{*this};
    return aAction();
}

void TDeskOperations::AddTimeline(const QString& aText) {
    if (fHooks.AddTimeline)
        fHooks.AddTimeline(aText);
}

void TDeskOperations::SetJournal(TUnsentJournal* aJournal) {
    // The old connection is dropped first so a bill never journals twice; passing null detaches,
    // which the destructor relies on so the lambda holding this cannot run afterwards.
    QObject::disconnect(fJournalConnection);
    fJournal = aJournal;
    if (aJournal)
        fJournalConnection =
            QObject::connect(&fBill, &TBill::OperationsChanged, [this] { JournalOperations(); });
}

void TDeskOperations::JournalOperations() {
    const TDataDesk* desk = fBill.Desk();
    // While fApplying is above zero the server's own content is being loaded, and journaling it
    // would record the server's state as the waiter's work.
    if (!fJournal || fApplying > 0 || !desk)
        return;
    if (!fBill.Changed()) {
        // The entry is cleared only when this object journaled it, and UnsentChanged fires only on
        // a change of state: the first successful save, or this clear.
        if (std::exchange(fJournaled, false)) {
            fJournal->Clear(JournalServerKey(), desk->ID);
            if (fHooks.UnsentChanged)
                fHooks.UnsentChanged();
        }
        return;
    }
    TUnsentEntry entry;
    entry.ServerID = JournalServerKey();
    entry.DeskID = desk->ID;
    entry.DeskName = desk->Name.str();
    entry.UserID = GetUser().ID;
    entry.UserName = GetUser().Name.str();
    entry.Since = QDateTime::currentDateTimeUtc();
    entry.Operations = OperationsText();
    const bool saved = fJournal->Save(entry);
    // The error is shown once per run of failures: fJournalFailed stays true until a save
    // succeeds, so each later failing tap stays quiet.
    if (!saved && !fJournalFailed)
        Chyba(QStringLiteral("Změny stolu se nepodařilo uložit do deníku terminálu. Odešlete je "
                             "co nejdříve."));
    fJournalFailed = !saved;
    if (saved && !std::exchange(fJournaled, true) && fHooks.UnsentChanged)
        fHooks.UnsentChanged();
}

QString TDeskOperations::OperationsText() {
    const std::vector<TBillOperation>& operations = fBill.Operations();
    // Cached texts are reused by index while the epoch is unchanged and the list has not shrunk;
    // an entry is rebuilt whenever its Stamp differs.
    if (fOperationTextsEpoch != fBill.OperationsEpoch() ||
        fOperationTexts.size() > operations.size()) {
        fOperationTexts.clear();
        fOperationTextsEpoch = fBill.OperationsEpoch();
    }
    fOperationTexts.resize(operations.size(), {-1, {}});
    // Reserve two brackets plus each text and one comma: three texts of 10 characters reserve 35,
    // one more than the 34 written.
    qsizetype size = 2;
    for (size_t i = 0; i < operations.size(); ++i) {
        TOperationText& text = fOperationTexts[i];
        if (text.Stamp != operations[i].Stamp)
            text = {operations[i].Stamp, OperationJson(operations[i])};
        size += text.Text.size() + 1;
    }
    QString json;
    json.reserve(size);
    json += u'[';
    for (size_t i = 0; i < fOperationTexts.size(); ++i) {
        if (i > 0)
            json += u',';
        json += fOperationTexts[i].Text;
    }
    return json + u']';
}

// The operations journaled for the table shown, played on its content.
void TDeskOperations::RestoreJournal() {
    const TDataDesk* desk = fBill.Desk();
    if (!fJournal || !desk)
        return;
    const std::optional<TUnsentEntry> entry = fJournal->Find(JournalServerKey(), desk->ID);
    // fJournaled is set before the entry is read, so an unreadable entry still belongs to this
    // bill, to be overwritten or cleared later.
    fJournaled = entry.has_value();
    if (!entry)
        return;
    std::optional<std::vector<TBillOperation>> operations = ReadOperations(entry->Operations);
    if (!operations) {
        Log(QStringLiteral("Stůl ") + entry->DeskName +
            QStringLiteral(": neodeslané změny v deníku terminálu nelze přečíst"));
        return;
    }
    std::vector<TBillOperation> dropped;
    {
        const TApplying applying(fApplying);
        dropped = fBill.Restore(std::move(*operations));
    }
    Log(QStringLiteral("Stůl ") + entry->DeskName +
        QStringLiteral(": neodeslané změny z deníku terminálu jsou znovu na účtu (") +
        entry->UserName + QStringLiteral(")"));
    TellDropped(dropped);
    // Writes back only the operations that survived Restore, so the dropped ones leave the journal
    // too.
    JournalOperations();
}

void TDeskOperations::TellDropped(const std::vector<TBillOperation>& aDropped) {
    if (aDropped.empty())
        return;
    Log(QStringLiteral("Stůl ") + DeskName() + QStringLiteral(": ") +
        QString::number(aDropped.size()) +
        QStringLiteral(" změn se týkalo položek, které už na účtu nejsou"));
    Chyba(QStringLiteral("Stůl ") + DeskName() +
          QStringLiteral(" byl mezitím změněn na jiném terminálu. Některé vaše změny se týkaly "
                         "položek, které už na účtu nejsou (zaplacené, přesunuté nebo "
                         "stornované), a nebyly použity. Zkontrolujte účet."));
}

bool TDeskOperations::SetDesk(const TDataDesk* aDesk) {
    if (Busy())
        return false;
    // The old table's unsent work is sent while the bill still shows it, because the bill moves to
    // aDesk right after.
    if (fBill.Changed())
        WhileBusy([this] { return SendChanges(false); });
    {
        const TApplying applying(fApplying);
        fBill.SetDesk(aDesk);
        // fJournaled describes the table just left; RestoreJournal sets it again for the new one.
        fJournaled = false;
        if (aDesk)
            RefreshSez();
    }
    // Runs outside the TApplying block so that its JournalOperations call can write.
    RestoreJournal();
    if (fHooks.ShowDeskName)
        fHooks.ShowDeskName(fBill.DeskName());
    if (fHooks.DeskShown)
        fHooks.DeskShown();
    return true;
}

void TDeskOperations::SetStartupDesk() {
    TClientRequestDesks request;
    if (request.ExecuteStartup() && request.Response.Desk && request.Response.Desk->Exists)
        SetDesk(request.Response.Desk.get());
    // DeskLeft fires even when the start-up table could not be fetched.
    if (fHooks.DeskLeft)
        fHooks.DeskLeft();
}

bool TDeskOperations::RefreshSez() {
    const TDataDesk* desk = fBill.Desk();
    if (!desk)
        return false;
    std::vector<TBillOperation> dropped;
    try {
        TClientRequestDeskItems request;
        // A failed request or a refusal leaves the bill untouched; an exception is logged and also
        // reported as false.
        if (!request.ExecuteList(desk->ID) || !request.Response.Status)
            return false;
        const TApplying applying(fApplying);
        dropped = fBill.Load(request.Snapshot());
    } catch (const std::exception& e) {
        Log(QStringLiteral("Error (TFrameOrder.RefreshSez): ") + QString::fromUtf8(e.what()));
        return false;
    }
    TellDropped(dropped);
    // Dropped operations are written again, so the journal no longer holds what the bill just
    // lost.
    if (!dropped.empty())
        JournalOperations();
    return true;
}

void TDeskOperations::RefreshSezOffline(const TDeskSnapshot& aPushed) {
    if (Busy()) {
        // The bill under a send or a payment stays as it is; the table is reloaded after it.
        fPushedMeanwhile = true;
        return;
    }
    // Notifications and answers may cross: a content older than the bill's is no news.
    if (aPushed.Revision != kUnknownRevision && fBill.Revision() != kUnknownRevision &&
        aPushed.Revision < fBill.Revision())
        return;
    std::vector<TBillOperation> dropped;
    {
        const TApplying applying(fApplying);
        dropped = fBill.Load(aPushed);
    }
    TellDropped(dropped);
    if (!dropped.empty())
        JournalOperations();
}

TDeskOperations::TSendResult TDeskOperations::CloseDesk(bool aSetStartup) {
    if (Busy())
        return TSendResult::NothingToSend;
    // WhileBusy makes the send itself refuse pushes and re-entry; the follow-up navigation below
    // runs after it ends.
    const TSendResult result = WhileBusy([&] { return SendChanges(aSetStartup); });
    const TDataDesk* desk = fBill.Desk();
    if (result == TSendResult::NothingToSend) {
        if (aSetStartup)
            SetStartupDesk();
    } else if (result == TSendResult::Sent) {
        // A sent non-startup table with aSetStartup moves to the start-up table; otherwise it is
        // reloaded so the bill shows the server's new state. Refused and NotAnswering leave the
        // bill as it is.
        if (aSetStartup && desk && !desk->Startup)
            SetStartupDesk();
        else
            RefreshSez();
    }
    return result;
}

// aCloseEmpty: the waiter closes the table, and a table with nothing on it leaves the open
// tables even when nothing changed.
TDeskOperations::TSendResult TDeskOperations::SendChanges(bool aCloseEmpty) {
    const TDataDesk* desk = fBill.Desk();
    if (!desk)
        return TSendResult::NothingToSend;
    // The start-up table is never closed as empty.
    const bool closeEmpty = aCloseEmpty && fBill.IsEmpty() && !desk->Startup;
    if (!fBill.Changed() && !closeEmpty)
        return TSendResult::NothingToSend;
    // A server that does not tell revisions cannot refuse a stale send: what other terminals
    // sent meanwhile is read first.
    if (fBill.Revision() == kUnknownRevision && !RefreshSez() &&
        fBill.Revision() == kUnknownRevision) {
        Chyba(kServerNotAnswering);
        return TSendResult::NotAnswering;
    }
    AddTimeline(QStringLiteral("Zavřen upravený stůl ") + DeskName());
    fMergedOnSend = false;
    TSendResult result = TSendResult::Refused;
    // A resend follows only a refusal whose current content took every operation, or a successful
    // Reopen; the fifth such outcome in a row ends with the message below and returns Refused.
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        bool resend = false;
        result = SendOnce(resend);
        if (!resend)
            return result;
    }
    Chyba(QStringLiteral("Stůl ") + DeskName() +
          QStringLiteral(" se mění na jiném terminálu; změny se nepodařilo odeslat, zkuste to "
                         "prosím znovu."));
    return result;
}

TDeskOperations::TSendResult TDeskOperations::SendOnce(bool& aResend) {
    const int deskID = fBill.DeskID();
    const TDeskContent content = ContentOf(fBill);
    TClientRequestDesks request;
    if (!request.ExecuteClose(deskID, content, fBill.Revision())) {
        Chyba(kServerNotAnswering);
        return TSendResult::NotAnswering;
    }
    if (!request.Response.Status) {
        // The refused content is loaded and the waiter's operations replayed on it. When none were
        // dropped, the send is simply repeated at the new revision. When some were dropped, the
        // waiter is told and must look before sending again, so the surviving operations are
        // journaled instead of resent.
        if (request.Response.ErrorCode == kDeskChangedCode && request.Response.Current) {
            // Another terminal changed the table: the waiter's work goes onto it as it is.
            std::vector<TBillOperation> dropped;
            {
                const TApplying applying(fApplying);
                dropped = fBill.Load(std::move(*request.Response.Current));
            }
            fMergedOnSend = true;
            if (dropped.empty()) {
                aResend = true;
                return TSendResult::Refused;
            }
            TellDropped(dropped);
            JournalOperations();
            return TSendResult::Refused;
        }
        // Reopen is tried only when there is something to add; on success the next attempt sends
        // to the new table's ID.
        if (request.Response.ErrorCode == kDeskClosedCode && fBill.Changed() && Reopen()) {
            aResend = true;
            return TSendResult::Refused;
        }
        Chyba(request.Response.ErrorMessage);
        return TSendResult::Refused;
    }
    // The tickets are built from a copy: a print that waits for its printer lets
    // notifications run.
    const TSentBill sent = CopyOfBill(fBill);
    {
        const TApplying applying(fApplying);
        // The bill takes the revision from the answer; the JournalOperations call after it clears
        // the entry when the bill has nothing unsent left.
        fBill.OperationsTaken(request.Response.Revision);
    }
    JournalOperations();
    if (fHooks.TicketsAfterSend)
        fHooks.TicketsAfterSend(sent);
    return TSendResult::Sent;
}

// The table was paid or closed on another terminal while this waiter added to it: the
// additions go onto a new bill of the same table.
bool TDeskOperations::Reopen() {
    // Name and old ID are captured before the bill moves to the newly created table, whose ID
    // differs.
    const QString name = DeskName();
    const int oldID = fBill.DeskID();
    TClientRequestDesks request;
    if (!request.ExecuteCreate(name, GetUser().ID) || !request.Response.Status ||
        !request.Response.Desk || !request.Response.Desk->Exists)
        return false;
    // The operations are copied before SetDesk, then replayed on the new table's content as
    // RefreshSez loaded it.
    std::vector<TBillOperation> operations = fBill.Operations();
    std::vector<TBillOperation> dropped;
    {
        const TApplying applying(fApplying);
        fBill.SetDesk(request.Response.Desk.get());
        RefreshSez();
        dropped = fBill.Restore(std::move(operations));
    }
    // The old entry is cleared under the old ID, and JournalOperations then saves under the new
    // one because fJournaled is now false.
    if (fJournal && std::exchange(fJournaled, false))
        fJournal->Clear(JournalServerKey(), oldID);
    JournalOperations();
    Log(QStringLiteral("Stůl ") + name +
        QStringLiteral(" byl mezitím uzavřen na jiném terminálu, nové položky jdou na nový účet"));
    Zprava(QStringLiteral("Stůl ") + name +
           QStringLiteral(" byl mezitím zaplacen nebo uzavřen na jiném terminálu. Vaše nové "
                          "položky jsou na novém účtu tohoto stolu."));
    TellDropped(dropped);
    if (fHooks.ShowDeskName)
        fHooks.ShowDeskName(name);
    return true;
}

bool TDeskOperations::CloseOrder(bool aSetStartup, const TPaymentChoice& aPayment,
                                 int aRevisionSeen) {
    if (Busy())
        return false;
    // Cleared first so that LastOrder never shows an earlier payment after a failed one.
    fLastOrder.ClearData();
    // An empty bill with nothing unsent has nothing to pay.
    if (fBill.IsEmpty() && !fBill.Changed())
        return false;
    const bool paid = WhileBusy([&] { return PayDesk(aPayment, aRevisionSeen); });
    if (paid) {
        if (aSetStartup)
            SetStartupDesk();
        else
            RefreshSez();
    }
    // DeskLeft fires whether or not the payment went through.
    if (fHooks.DeskLeft)
        fHooks.DeskLeft();
    return paid;
}

bool TDeskOperations::PayDesk(const TPaymentChoice& aPayment, int aRevision) {
    const TDataDesk* desk = fBill.Desk();
    if (!desk)
        return false;
    // The table asked for is the table paid, whatever a send shows meanwhile.
    const int deskID = desk->ID;
    const QString deskName = DeskName();
    try {
        // The note is read before the send, which may reload the bill.
        const QString note = fBill.Note();
        const TSendResult sent = SendChanges(false);
        if (sent == TSendResult::Refused || sent == TSendResult::NotAnswering) {
            // Paying now would leave out what the server has not taken.
            Log(QStringLiteral("Platba stolu ") + deskName +
                QStringLiteral(" odmítnuta: stůl má neodeslané položky"));
            return false;
        }
        // The waiter's additions went onto a new bill of the table: that one was not shown.
        if (fBill.DeskID() != deskID)
            return false;
        if (sent == TSendResult::Sent && fMergedOnSend) {
            Chyba(QStringLiteral("Stůl ") + deskName +
                  QStringLiteral(" byl mezitím změněn na jiném terminálu. Zkontrolujte účet a "
                                 "zaplaťte znovu."));
            return false;
        }
        // The waiter's own additions just sent are part of what the waiter was shown.
        const int revision = sent == TSendResult::Sent ? fBill.Revision() : aRevision;
        TClientRequestOrders request;
        if (!request.ExecuteCreateByDesk(deskID, aPayment.OrderType, aPayment.PaymentMethod, note,
                                         GetUser().ID, revision, aPayment.Parts)) {
            Chyba(kServerNotAnswering);
            return false;
        }
        if (!request.Response.Status || !request.Response.Order) {
            Chyba(request.Response.ErrorMessage);
            return false;
        }
        fLastOrder.Assign(request.Response.Order.get());
        if (fJournal && std::exchange(fJournaled, false)) {
            fJournal->Clear(JournalServerKey(), deskID);
            if (fHooks.UnsentChanged)
                fHooks.UnsentChanged();
        }
        AddTimeline(QStringLiteral("Platba stolu ") + deskName + QStringLiteral(" za celkem ") +
                    DisplayPrice(fLastOrder.Total));
        if (fHooks.TicketsAfterPayment)
            fHooks.TicketsAfterPayment(PaidBill(deskName, fLastOrder, note), fLastOrder);
        // The catch also returns Exists, so an exception thrown after Assign (in the timeline or
        // ticket hooks) still reports the created order.
        return fLastOrder.Exists;
    } catch (const std::exception& e) {
        Log(e);
        return fLastOrder.Exists;
    }
}

bool TDeskOperations::SaveStorno(int aKey, Extended aCount, Extended aPrice, bool aToWareHouse) {
    // While a send or a payment holds the table, its lines stay as they are.
    if (!fBill.Desk() || Busy())
        return false;
    if (aCount <= 0) {
        Chyba(QStringLiteral("Zadejte počet kusů ke stornu."));
        return false;
    }
    // Looked up afresh: the table may have been reloaded while the waiter confirmed.
    const TBillLine* line = fBill.Line(aKey);
    // Local lines are unsent, so the server holds nothing of them to cancel.
    if (!line || line->IsLocal()) {
        Chyba(QStringLiteral("Položku se nepodařilo stornovat"));
        return false;
    }
    // Name and price are copied now because RefreshSez below reloads the bill and frees its lines.
    const QString name = line->Name.str();
    const Extended price = line->Price;
    // What the kitchen or the bar was sent of the line and must not make.
    const TCancelledItem cancelled{DeskName(),
                                   line->GetProductID(),
                                   name,
                                   line->IsHalf,
                                   std::min(aCount, line->ClosedCount),
                                   line->Note.str(),
                                   line->IDGroup};
    TClientRequestDeskItems request;
    if (!request.ExecuteStorno(fBill.DeskID(), line->ID, GetUser().ID, aCount, aPrice,
                               aToWareHouse)) {
        Chyba(kServerNotAnswering);
        return false;
    }
    if (!request.Response.Status) {
        Chyba(QStringLiteral("Položku se nepodařilo stornovat"));
        return false;
    }
    AddTimeline(QStringLiteral("STORNO položky ") + FloatToStr(aCount) + QStringLiteral("x ") +
                name + QStringLiteral(" (") + FloatToStr(aCount * price) +
                QStringLiteral(" Kč) ze stolu ") + DeskName() +
                (aToWareHouse ? QStringLiteral(" - naskladněno ANO")
                              : QStringLiteral(" - naskladněno NE")));
    if (cancelled.Count > 0 && fHooks.TicketAfterCancel)
        fHooks.TicketAfterCancel(cancelled);
    RefreshSez();
    return true;
}

bool TDeskOperations::MoveItems(int aKey, Extended aCount, TDeskOperations& aTarget) {
    const TBillLine* line = fBill.Line(aKey);
    if (!line || !fBill.Desk() || !aTarget.GetDesk())
        return false;
    // Only units the server holds can move: new ones were never on its table.
    const Extended count = std::min(aCount, line->ClosedCount);
    if (count <= 0 || line->IsLocal())
        return false;
    const QString name = line->Name.str();
    TClientRequestTransfer request;
    // Both tables' revisions go with the request, paired with their desk IDs.
    const bool answered = request.Execute({fBill.DeskID(), fBill.Revision()},
                                          {aTarget.Bill().DeskID(), aTarget.Bill().Revision()},
                                          {{line->ID, count}}, GetUser().ID);
    if (!answered) {
        Chyba(kServerNotAnswering);
        return false;
    }
    const bool moved = request.Response.Status;
    if (moved)
        AddTimeline(QStringLiteral("Přesun položky ") + FloatToStr(count) + QStringLiteral("x ") +
                    name + QStringLiteral(" mezi stoly ") + DeskName() + QStringLiteral(" => ") +
                    aTarget.DeskName());
    // Both tables as the server holds them, moved or not.
    RefreshSez();
    aTarget.RefreshSez();
    if (!moved)
        Chyba(request.Response.ErrorMessage);
    return moved;
}
