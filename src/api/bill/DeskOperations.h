#pragma once

#include "orders/DataOrder.h"
#include "orders/bill/Bill.h"
#include "orders/bill/SentBill.h"

#include <QMetaObject>
#include <QString>
#include <functional>

class TUnsentJournal;

// What the waiter is told when a request of a table operation gets no answer.
extern const QString kServerNotAnswering;

// The journal's name for the server the terminal talks to: the identity it gives, else its
// address.
QString JournalServerKey();

// Units of a line already sent that the waiter cancelled: the kitchen or the bar is told.
struct TCancelledItem {
    QString DeskName;
    int ProductID = 0;
    QString Name;
    bool IsHalf = false;
    Extended Count = 0; // the sent units cancelled
    QString Note;
    int Group = 0; // the course
};

// What the table operations of a bill tell the windows around it.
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
    // The server took the table's changes: the kitchen and bar tickets of its new items.
    std::function<void(const TSentBill& aSent)> TicketsAfterSend;
    // The table was paid as aPaid shows it (a counter sale prints its tickets now).
    std::function<void(const TSentBill& aPaid, const TDataOrder& aOrder)> TicketsAfterPayment;
    std::function<void(const TCancelledItem& aItem)> TicketAfterCancel;
};

// The payment chosen for CloseOrder.
struct TPaymentChoice {
    QString PaymentMethod = QStringLiteral("CASH");
    QString OrderType = QStringLiteral("NORMAL");
    // A payment split between methods: the parts, which add up to the total.
    TPaymentParts Parts;
};

// The operations of one bill that talk to the server about its table: show, reload, apply
// a pushed content, send with the kitchen and bar tickets, pay, cancel and move items. The
// bill keeps the waiter's operations; these hand them to the server at the revision the bill
// was given and, when another terminal changed the table meanwhile, play them again on the
// table as it is now.
class TDeskOperations {
public:
    TDeskOperations(TBill& aBill, TDeskHooks aHooks);
    ~TDeskOperations();
    TDeskOperations(const TDeskOperations&) = delete;
    TDeskOperations& operator=(const TDeskOperations&) = delete;

    TBill& Bill() { return fBill; }
    const TBill& Bill() const { return fBill; }
    const TDataDesk* GetDesk() const { return fBill.Desk(); }
    QString DeskName() const { return fBill.DeskName(); }

    // While a send or a payment runs (a print may wait, letting events through), the table
    // stays as it is: another table, send or payment is refused and a notification for the
    // table is applied once it ends.
    bool Busy() const { return fBusy > 0; }

    // Every operation on the bill is journaled before it is shown, until the server takes
    // it; opening a table plays again the operations journaled for it.
    void SetJournal(TUnsentJournal* aJournal);

    // Shows a table, sending what the bill held of the table shown until now.
    bool SetDesk(const TDataDesk* aDesk);
    void SetStartupDesk();
    // The server's content again, with the waiter's operations on it. False when the server
    // gave none.
    bool RefreshSez();
    // A content the server pushed for the table shown; one older than the bill's is ignored.
    void RefreshSezOffline(const TDeskSnapshot& aPushed);

    enum class TSendResult { NothingToSend, Sent, Refused, NotAnswering };
    // "Zavřít stůl": sends the waiter's operations; a table left with nothing on it is closed
    // on the server. With aSetStartup the bill goes back to the start-up table.
    TSendResult CloseDesk(bool aSetStartup);
    // Pays the table as the waiter was shown it, at aRevisionSeen, after sending the waiter's
    // own operations: when another terminal changed it since, nothing is paid and the waiter
    // is told. True when the order was created: never while operations the server has not
    // taken remain.
    bool CloseOrder(bool aSetStartup, const TPaymentChoice& aPayment, int aRevisionSeen);
    // Cancels units of the sent line aKey; a cancellation of nothing is refused.
    bool SaveStorno(int aKey, Extended aCount, Extended aPrice, bool aToWareHouse);
    // Moves aCount sent units of line aKey to the other bill's table, both tables changing or
    // neither; both bills show their tables again afterwards.
    bool MoveItems(int aKey, Extended aCount, TDeskOperations& aTarget);

    const TDataOrder& LastOrder() const { return fLastOrder; }

private:
    TSendResult SendChanges(bool aCloseEmpty);
    TSendResult SendOnce(bool& aResend);
    bool Reopen();
    bool PayDesk(const TPaymentChoice& aPayment, int aRevision);
    void TellDropped(const std::vector<TBillOperation>& aDropped);
    void AddTimeline(const QString& aText);
    void JournalOperations();
    QString OperationsText();
    void RestoreJournal();
    template <class TAction> auto WhileBusy(TAction aAction);

    TBill& fBill;
    TDeskHooks fHooks;
    TDataOrder fLastOrder;
    int fBusy = 0;
    bool fPushedMeanwhile = false;
    // The last send had to be played again on another terminal's change.
    bool fMergedOnSend = false;
    TUnsentJournal* fJournal = nullptr;
    QMetaObject::Connection fJournalConnection;
    // While the server's content is put on the bill, nothing is journaled.
    int fApplying = 0;
    bool fJournaled = false;
    bool fJournalFailed = false;
    // The journal's text of each operation, kept while the bill only appends: a tap writes
    // one operation anew, not all of them.
    struct TOperationText {
        int Stamp = 0;
        QString Text;
    };
    std::vector<TOperationText> fOperationTexts;
    int fOperationTextsEpoch = -1;
};
