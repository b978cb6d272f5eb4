#pragma once

#include "core/NumberText.h"
#include "orders/DataDesk.h"
#include "orders/DataOrder.h"
#include "prints/BillView.h"

#include <QString>
#include <functional>
#include <memory>

class TClientRequestDeskItems;
class TListOrderItems;
class TFrameOrder;
class TTimeline;

// What the print modules read of a bill.
TBillView BillView(const TListOrderItems& aItems);

// What the table operations of a bill tell the window around it.
struct TDeskHooks {
    TTimeline* Timeline = nullptr;
    std::function<void(const QString& aDeskName)> ShowDeskName;
    // The bill left its table: the main window is no longer showing an open table.
    std::function<void()> DeskLeft;
    // A table was shown: the keypad forgets its chosen product, the open-table list hides.
    std::function<void()> DeskShown;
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

    bool SetDesk(const TDataDesk* aDesk);
    void SetStartupDesk();
    void RefreshSez(bool aClosedOnly);
    void RefreshSezOffline(const TClientRequestDeskItems& aRequest, const QString& aDeskName);
    void CloseDesk(bool aSetStartup);
    void CloseOrder(bool aSetStartup, const TPaymentChoice& aPayment);
    void SaveStorno(Extended aCount, Extended aPrice, bool aToWareHouse);

    const TDataDesk* GetDesk() const { return fDesk.get(); }
    QString DeskName() const;
    const TDataOrder& LastOrder() const { return fLastOrder; }
    TFrameOrder& Frame() { return fFrame; }

private:
    template <class TList, class TDiscounts>
    void ApplyContent(const TList& aLines, const TDiscounts* aDiscounts, const QString& aNote,
                      bool aClosedOnly);
    void PrintTickets();
    void PrintTicketsAtPayment(const QString& aNote);
    void SendBonPrint();
    void AddTimeline(const QString& aText);

    TFrameOrder& fFrame;
    TDeskHooks fHooks;
    std::unique_ptr<TDataDesk> fDesk;
    TDataOrder fLastOrder;
    // The note as the last reload left it: a later difference was typed on this terminal.
    QString fNoteAtReload;
};
