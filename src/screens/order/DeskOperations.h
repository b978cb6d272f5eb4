#pragma once

#include "core/NumberText.h"
#include "orders/DataDesk.h"
#include "orders/DataOrder.h"
#include "orders/journal/UnsentContentWriter.h"
#include "orders/journal/UnsentEntry.h"
#include "prints/BillView.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TClientRequestDeskItems;
class TListOrderItems;
class TFrameOrder;
class TUnsentJournal;

// What the print modules read of a bill.
TBillView BillView(const TListOrderItems& aItems);

// What the waiter is told when a request of a table operation gets no answer.
extern const QString kServerNotAnswering;

// What the table operations of a bill tell the window around it.
struct TDeskHooks {
    // Adds an entry to the activity timeline.
    std::function<void(const QString& aAction)> AddTimeline;
    std::function<void(const QString& aDeskName)> ShowDeskName;
    // The bill left its table: the main window is no longer showing an open table.
    std::function<void()> DeskLeft;
    // A table was shown: the keypad forgets its chosen product, the open-table list hides.
    std::function<void()> DeskShown;
    // A table's unsent changes came into the journal or left it.
    std::function<void()> UnsentChanged;
};

// The payment chosen for CloseOrder.
struct TPaymentChoice {
    QString PaymentMethod = QStringLiteral("CASH");
    QString OrderType = QStringLiteral("NORMAL");
};

// The operations of one bill that deal with its whole table on the server: show, reload,
// apply a pushed content, send with the kitchen and bar tickets, pay and cancel.
class TDeskOperations {
public:
    TDeskOperations(TFrameOrder& aFrame, TDeskHooks aHooks);
    ~TDeskOperations();

    // While a send or a payment runs (a print may wait, letting events through), the table
    // stays as it is: another table, send or payment is refused and a notification for the
    // table is applied once it ends.
    bool Busy() const { return fBusy > 0; }

    // Every change of the bill is journaled before it is shown, until the server takes it;
    // opening a table adds the lines journaled for it that the server has not taken.
    void SetJournal(TUnsentJournal* aJournal);

    bool SetDesk(const TDataDesk* aDesk);
    void SetStartupDesk();
    // False when the server gave no list.
    bool RefreshSez(bool aClosedOnly);
    void RefreshSezOffline(const TClientRequestDeskItems& aRequest, const QString& aDeskName);
    void CloseDesk(bool aSetStartup);
    // True when the order was created: never while lines the server has not taken remain.
    bool CloseOrder(bool aSetStartup, const TPaymentChoice& aPayment);
    // Cancels units of the line with that server id; the line is looked up afresh, as the
    // table may have been reloaded while the waiter confirmed.
    void SaveStorno(int aOrderItemID, Extended aCount, Extended aPrice, bool aToWareHouse);

    const TDataDesk* GetDesk() const { return fDesk.get(); }
    QString DeskName() const;
    const TDataOrder& LastOrder() const { return fLastOrder; }
    TFrameOrder& Frame() { return fFrame; }

private:
    template <class TList, class TDiscounts>
    void ApplyContent(const TList& aLines, const TDiscounts* aDiscounts, const QString& aNote,
                      bool aClosedOnly);
    enum class TSendResult { NothingToSend, Sent, Refused, NotAnswering };
    TSendResult SendChanges();
    bool PayDesk(const TPaymentChoice& aPayment);
    void PrintTickets(const TBillView& aBill);
    void PrintTicketsAtPayment(const QString& aNote);
    void SendBonPrint(const TBillView& aBill);
    void AddTimeline(const QString& aText);
    void JournalChanges();
    void ClearJournal(int aDeskID);
    void MergeJournal(const std::optional<TUnsentEntry>& aEntry, bool aLoaded);
    template <class TAction> auto WhileBusy(TAction aAction);

    TFrameOrder& fFrame;
    TDeskHooks fHooks;
    std::unique_ptr<TDataDesk> fDesk;
    TDataOrder fLastOrder;
    // The note as the last reload left it: a later difference was typed on this terminal.
    QString fNoteAtReload;
    int fBusy = 0;
    bool fPushedMeanwhile = false;
    TUnsentJournal* fJournal = nullptr;
    TUnsentContentWriter fJournalText;
    // While the server's lines are put on the bill, nothing is journaled.
    int fApplying = 0;
    // The open table has a row in the journal.
    bool fJournaled = false;
    bool fJournalFailed = false;
};
