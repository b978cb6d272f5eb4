#pragma once

#include "core/NumberText.h"
#include "screens/order/FrameOrderMode.h"
#include "screens/order/ListOrderItems.h"

#include <QScrollArea>
#include <memory>
#include <vector>

class QFrame;
class TBaseRestButton;
class TRestActionButton;
class TRestOrderItemButton;

// The bill of one table: a line button per order line, grouped by course, scrolling
// vertically. The main window, the payment dialog and both sides of the transfer dialog
// each show one.
class TFrameOrder : public QScrollArea {
    Q_OBJECT

public:
    explicit TFrameOrder(QWidget* aParent = nullptr);
    ~TFrameOrder() override;

    TListOrderItems& GetItems() { return *fItems; }
    const TListOrderItems& GetItems() const { return *fItems; }

    bool Add(int aProductID, Extended aCount, Extended aClosedCount, bool aIsHalf,
             bool aIsTransfer);
    void SetNote(const QString& aValue) { fItems->SetNote(aValue); }
    // Takes aCount new items off the checked line.
    void RemoveSelectedProduct(Extended aCount);

    void ClearChecked() { CheckAll(false); }
    void CheckAll(bool aChecked);
    // Moves every check one line down (or up), the last one's round to the first.
    void CheckNext();
    void CheckPrev();
    void RefreshChecked();
    void SetSelectOne(bool aValue) { fSelectOne = aValue; }
    // Lines can no longer be checked; every check goes.
    void SetDisableChecking();
    bool DisableChecking() const { return fDisableChecking; }

    // The selection getters answer only on a select-one bill.
    bool IsSelectedProduct() const { return GetSelectedOrderItem() != nullptr; }
    TFrameDataOrderItem* GetSelectedOrderItem() const;
    int GetSelectedItemID() const;
    int GetSelectedProductID() const;
    int GetSelectedOrderItemID() const;

    // The closed count of the line equal to aOrderItem, else 0.
    Extended GetCount(const TBaseDataOrderItem& aOrderItem) const;
    Extended GetSumPrizes(bool aOnlyChecked) const { return fItems->GetSumPrizes(aOnlyChecked); }
    TRestOrderItemButton* GetItemButton(const TBaseDataOrderItem& aItem) const;

    int GetNextSubGroup() { return ++fSubGroup; }
    void SetNewGroup() { ++fGroup; }
    int GetGroup() const { return fGroup; }
    // The counters a reload of the table derives from its lines.
    void SetGroup(int aValue) { fGroup = aValue; }
    int GetSubGroup() const { return fSubGroup; }
    void SetSubGroup(int aValue) { fSubGroup = aValue; }

    void SetMode(TFrameOrderMode aValue) { fFrameMode = aValue; }
    TFrameOrderMode GetMode() const { return fFrameMode; }

    void RefreshFrameSummary() { emit SummaryChanged(); }
    void RefreshFrameNote() { emit NoteChanged(); }

    void ClearFrame();
    void SetFont(const QString& aFontName, int aFontSize);

    int GetWorkWidth() const;
    int NextTop() const;

    // The list's side of the line buttons.
    void CreateItemButtons(TFrameDataOrderItem& aLine, bool aChecked);
    void RemoveItemButtons(TFrameDataOrderItem& aLine);
    void ClearDividers();
    void CreateDivider(int& aTop);
    // Sizes the scrolled canvas to the laid-out height.
    void SetCanvasSize(int aWidth, int aHeight);

signals:
    // The summary under the bill and the layout around it need a refresh.
    void SummaryChanged();
    // The table note changed.
    void NoteChanged();
    // The set of checked lines changed (the payment dialog shows their sum).
    void CheckedChanged();
    // A line was tapped: drives the keypad's note and discount keys.
    void LineClicked(bool aChecked, bool aIsNew);
    // The move keys of the transfer dialog's sides; each carries its copy of the line.
    void MoveOneClicked(TRestActionButton* aButton);
    void MoveAllClicked(TRestActionButton* aButton);

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void SelectItem(TRestOrderItemButton* aSender);
    void MyOnButtonClicked(TBaseRestButton* aButton);
    TFrameDataOrderItem* LineOfButton(const TRestOrderItemButton* aButton) const;
    TRestOrderItemButton* CheckedButton() const;
    std::vector<TRestOrderItemButton*> ButtonsByTop() const;
    void ShiftChecks(const std::vector<TRestOrderItemButton*>& aOrder);
    TRestActionButton* MakeMoveButton(const TFrameDataOrderItem& aLine, bool aAll, int aLeft,
                                      int aTop, int aSize);

    std::unique_ptr<TListOrderItems> fItems;
    QWidget* fCanvas;
    std::vector<QFrame*> fDividers;
    TFrameOrderMode fFrameMode = TFrameOrderMode::fmNone;
    bool fSelectOne = false;
    bool fDisableChecking = false;
    int fGroup = 0;
    int fSubGroup = 0;
    int fLastWidth = 0;
    int fLastHeight = 0;
};
