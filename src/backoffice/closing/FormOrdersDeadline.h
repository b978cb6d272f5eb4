#pragma once

#include "data/Data.h"
#include "orders/DataStorno.h"
#include "orders/DaySums.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class TClientRequestOrders;
class TRestActionButton;
class TTimeline;

// The day closing: the takings since the last closing as the server computes them, the tally
// ticket, and the confirmation that, once asked, closes the new orders on the server and
// prints the closing ticket with the sums of what it closed. Confirming is possible only once
// the server delivered the sums in this opening; a closing that fails leaves the window open
// to try again.
class TFormOrdersDeadline : public QDialog {
    Q_OBJECT
public:
    // aLogout signs the user out (the main window's "Odhlásit").
    TFormOrdersDeadline(TTimeline& aTimeline, std::function<void()> aLogout,
                        QWidget* aParent = nullptr);
    ~TFormOrdersDeadline() override;

    void ClearForm();
    // Asks the server for the sums; run on every opening.
    void FormActivate();
    void ButtonPrintSlipTicketClick();
    void ButtonCloseOrdersClick();

    const TDaySums& Sums() const { return fSums; }
    const TOwningList<TDataStorno>& GetStornoItems() const { return fStornoItems; }

    QLabel* LabelSumCash;
    QLabel* LabelSumCreditCard;
    QLabel* LabelSumFoodVouchers;
    QLabel* LabelSumGratis;
    QLabel* LabelSumComplete;
    QLabel* LabelSumDeliveryNormal;
    QLabel* LabelSumDeliveryTakeAway;
    QLabel* LabelSumNotClosed;
    QLabel* LabelSumStornoCount;
    QLabel* LabelSumStorno;
    TRestActionButton* ButtonClose;
    TRestActionButton* ButtonPrintSlipTicket;
    TRestActionButton* ButtonCloseOrders;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    void mousePressEvent(QMouseEvent* aEvent) override;
    void mouseMoveEvent(QMouseEvent* aEvent) override;

private:
    // The sums and cancellations of an answer, shown.
    void TakeSums(const TClientRequestOrders& aAnswer);
    void ShowSums();
    void PrintSlip();
    void ReleaseButtons();

    TTimeline& fTimeline;
    std::function<void()> fLogout;
    TDaySums fSums;
    bool fSumsShown = false;
    TOwningList<TDataStorno> fStornoItems;
    QFrame* PanelTop;
    QFrame* PanelRight;
    QPoint fDragStart;
};
