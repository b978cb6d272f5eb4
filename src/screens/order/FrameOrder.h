#pragma once

#include "core/NumberText.h"
#include "orders/bill/Bill.h"
#include "screens/order/FrameOrderMode.h"

#include <QPointer>
#include <QScrollArea>
#include <vector>

class QFrame;
class TRestActionButton;
class TRestOrderItemButton;

// A bill on screen: a line button per line of the bill, grouped by course, scrolling
// vertically. The bill is the model; the frame shows it as it changes and hands the
// waiter's taps to it. Which lines are checked is the frame's own: lines are named by key.
// The main window, the payment dialog and both sides of the transfer dialog each show one.
class TFrameOrder : public QScrollArea {
    Q_OBJECT

public:
    explicit TFrameOrder(QWidget* aParent = nullptr);
    ~TFrameOrder() override;

    // The bill shown; null shows nothing.
    void SetBill(TBill* aBill);
    TBill* Bill() const { return fBill; }

    // Adds aCount of a catalogue product (0 = "Ostatní") to the bill, joining the checked
    // new line's course; an amount worth 10 000 Kč or more only once the waiter confirms.
    bool Add(int aProductID, Extended aCount, bool aIsHalf);
    // Takes aCount new items off the checked line.
    void RemoveSelectedProduct(Extended aCount);

    void ClearChecked() { CheckAll(false); }
    void CheckAll(bool aChecked);
    // Moves every check one line down (or up), the last one's round to the first.
    void CheckNext();
    void CheckPrev();
    void SetSelectOne(bool aValue) { fSelectOne = aValue; }
    // Lines can no longer be checked; every check goes.
    void SetDisableChecking();
    bool DisableChecking() const { return fDisableChecking; }

    // The selection getters answer only on a select-one bill.
    bool IsSelectedProduct() const { return GetSelectedOrderItem() != nullptr; }
    const TBillLine* GetSelectedOrderItem() const;
    int GetSelectedKey() const;
    bool IsChecked(int aKey) const;
    // The lines after their discounts (the checked ones only, when asked), less the
    // discounts on the whole bill.
    Extended GetSumPrizes(bool aOnlyChecked) const;
    TRestOrderItemButton* GetItemButton(int aKey) const;
    // The line buttons from the top.
    std::vector<TRestOrderItemButton*> ButtonsByTop() const;

    void SetMode(TFrameOrderMode aValue) { fFrameMode = aValue; }
    TFrameOrderMode GetMode() const { return fFrameMode; }

    void SetFont(const QString& aFontName, int aFontSize);
    // Lays the line buttons out again.
    void RepaintButtons();

    int GetWorkWidth() const;
    void ClearDividers();
    void CreateDivider(int& aTop);
    // Sizes the scrolled canvas to the laid-out height.
    void SetCanvasSize(int aWidth, int aHeight);

    // The buttons of one line, as the layout walks them.
    struct TLineButtons {
        int Key = 0;
        TRestOrderItemButton* Item = nullptr;
        TRestActionButton* MoveOne = nullptr;
        TRestActionButton* MoveAll = nullptr;
    };
    const std::vector<TLineButtons>& Buttons() const { return fButtons; }

signals:
    // The summary under the bill and the layout around it need a refresh.
    void SummaryChanged();
    // The table note changed.
    void NoteChanged();
    // The set of checked lines changed (the payment dialog shows their sum).
    void CheckedChanged();
    // A line was tapped, or the checked line changed: drives the keypad's note and
    // discount keys. aChecked: some line is checked; aIsNew: that line is not sent yet.
    void LineClicked(bool aChecked, bool aIsNew);
    // The move keys of the transfer dialog's sides.
    void MoveOneClicked(int aKey);
    void MoveAllClicked(int aKey);

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    // The bill changed: every line has its buttons showing its values, no other line has any.
    void Refresh();
    void ShowLine(const TLineButtons& aButtons, TBillLine& aLine) const;
    TLineButtons MakeButtons(TBillLine& aLine);
    void RemoveButtons(TLineButtons& aButtons);
    TRestActionButton* MakeMoveButton(int aKey, bool aAll, int aLeft, int aTop, int aSize);
    void SelectItem(TRestOrderItemButton* aSender);
    void TellCheckedLine();
    TRestOrderItemButton* CheckedButton() const;
    void ShiftChecks(const std::vector<TRestOrderItemButton*>& aOrder);

    QPointer<TBill> fBill;
    QWidget* fCanvas;
    std::vector<TLineButtons> fButtons; // in the order they were made
    std::vector<QFrame*> fDividers;
    QString fNote;
    TFrameOrderMode fFrameMode = TFrameOrderMode::fmNone;
    bool fSelectOne = false;
    bool fDisableChecking = false;
    int fLastWidth = 0;
    int fLastHeight = 0;
};
