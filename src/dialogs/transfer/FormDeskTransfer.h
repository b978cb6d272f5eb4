#pragma once

#include "api/bill/DeskOperations.h"
#include "core/NumberText.h"
#include "orders/DataDesk.h"
#include "orders/bill/Bill.h"

#include <QDialog>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class TFrameCalculator;
class TFrameDeskOpened;
class TFrameOrder;
class TFrameOrderSummary;
class TRestActionButton;

// What the transfer window asks of the main window.
struct TTransferHooks {
    // The id of the table the main bill shows, 0 when none.
    std::function<int()> SelectedDeskID;
    // Items moved while the window was open: the main bill shows its table as it is now.
    std::function<void()> ItemsMoved;
    std::function<void(const QString& aAction)> AddTimeline;
    // The window closed: the main window leaves its open table and lays itself out again.
    std::function<void()> Closed;
    // "<< Platit" / "Platit >>": pays the table of that side.
    std::function<void(TDeskOperations& aSide)> Pay;
    // A side was paid: the tickets of a counter sale.
    std::function<void(const TSentBill& aPaid, const TDataOrder& aOrder)> TicketsAfterPayment;
};

// Two tables side by side with the keypad between them: sent items move a count or a whole
// line at a time from one to the other, each move changing both tables on the server or
// neither.
class TFormDeskTransfer : public QDialog {
    Q_OBJECT

public:
    explicit TFormDeskTransfer(TTransferHooks aHooks, QWidget* aParent = nullptr);
    ~TFormDeskTransfer() override;

    void ClearFrame();
    void PrepareShow();
    void SelectDeskLeft(const TDataDesk& aDesk);
    void SelectDeskRight(const TDataDesk& aDesk);
    void ChoiceDeskLeft(int aDeskID);
    void ChoiceDeskRight(int aDeskID);
    // The move keys of a line, named by its key in its side's bill.
    void MoveToRightOne(int aKey);
    void MoveToRightAll(int aKey);
    void MoveToLeftOne(int aKey);
    void MoveToLeftAll(int aKey);
    void CloseTransfer();

    TDataDesk& GetDeskLeft() { return fDeskLeft; }
    TDataDesk& GetDeskRight() { return fDeskRight; }
    TDeskOperations& LeftSide() { return fLeft; }
    TDeskOperations& RightSide() { return fRight; }
    int WorkingHeight() const { return height(); }
    int GetButtonHeight() const;

    QFrame* PanelChoiceLeft;
    QFrame* PanelChoiceRight;
    QLabel* LabelDeskLeftName;
    QLabel* LabelDeskRightName;
    TFrameOrder* FrameDeskLeft;
    TFrameOrder* FrameDeskRight;
    TFrameOrderSummary* FrameDeskLeftSummary;
    TFrameOrderSummary* FrameDeskRightSummary;
    TFrameCalculator* FrameCalculator;
    TFrameDeskOpened* FrameDeskOpenedLeft;
    TFrameDeskOpened* FrameDeskOpenedRight;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;
    void reject() override;

private:
    QFrame* MakeChoicePanel(const QString& aName, QLabel*& aLabel, bool aLeft);
    void Move(Extended aCount, int aKey, bool aToRight);
    void SelectDesk(const TDataDesk& aDesk, bool aLeft);
    void ChoiceDesk(int aDeskID, bool aLeft);
    void OpenDeskByName(const QString& aName, bool aLeft);
    void RefreshSummary(bool aLeft);
    void FormResize();

    TTransferHooks fHooks;
    TDataDesk fDeskLeft;
    TDataDesk fDeskRight;
    TBill fLeftBill;
    TBill fRightBill;
    TDeskOperations fLeft;
    TDeskOperations fRight;
    // Items moved since the window opened: the main bill reloads when it closes.
    bool fMoved = false;
};
