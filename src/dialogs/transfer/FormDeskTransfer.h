#pragma once

#include "core/NumberText.h"
#include "orders/DataDesk.h"

#include <QDialog>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class TDeskOperations;
class TFrameCalculator;
class TFrameDeskOpened;
class TFrameOrder;
class TFrameOrderSummary;
class TRestActionButton;

// What the transfer window asks of the main window.
struct TTransferHooks {
    // The id of the table the main bill shows, 0 when none.
    std::function<int()> SelectedDeskID;
    // Both tables were sent: the main bill reloads when it shows one of them.
    std::function<void(int aLeftID, int aRightID)> DesksSent;
    std::function<void(const QString& aAction)> AddTimeline;
    // The window closed: the main window leaves its open table and lays itself out again.
    std::function<void()> Closed;
    // "<< Platit" / "Platit >>": pays the table of that side (already sent).
    std::function<void(TDeskOperations& aSide)> Pay;
};

// Two tables side by side with the keypad between them: items move a count or a whole
// line at a time from one to the other, and each changed table is sent whole when a side
// changes its table and when the window closes.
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
    void MoveToRightOne(TRestActionButton* aButton);
    void MoveToRightAll(TRestActionButton* aButton);
    void MoveToLeftOne(TRestActionButton* aButton);
    void MoveToLeftAll(TRestActionButton* aButton);
    void SubmitTransfer();
    // Sends what changed and closes the window.
    void CloseTransfer();

    TDataDesk& GetDeskLeft() { return fDeskLeft; }
    TDataDesk& GetDeskRight() { return fDeskRight; }
    TDeskOperations& LeftSide() { return *fLeft; }
    TDeskOperations& RightSide() { return *fRight; }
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
    void Move(Extended aCount, const TRestActionButton& aButton, bool aToRight);
    void SelectDesk(const TDataDesk& aDesk, bool aLeft);
    void ChoiceDesk(int aDeskID, bool aLeft);
    void OpenDeskByName(const QString& aName, bool aLeft);
    void RefreshSummary(bool aLeft);
    void FormResize();

    TTransferHooks fHooks;
    TDataDesk fDeskLeft;
    TDataDesk fDeskRight;
    std::unique_ptr<TDeskOperations> fLeft;
    std::unique_ptr<TDeskOperations> fRight;
};
