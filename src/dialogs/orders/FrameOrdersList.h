#pragma once

#include "data/Data.h"
#include "orders/DataOrder.h"

#include <QScrollArea>
#include <vector>

class QProgressBar;
class TFormOrderDetail;
class TFrameOrdersList;
class TRestOrderButton;

// The list's own order.
class TFrameDataOrder : public TDataOrder {
public:
    std::unique_ptr<TData> Clone() const override { return CloneAs(*this); }
};

// The orders of the list, each with its button on the frame.
class TListOrders {
public:
    explicit TListOrders(TFrameOrdersList* aFrame) : fFrame(aFrame) {}

    void Add(const TDataOrder& aOrder);
    void Clear() { fItems.clear(); }
    int Count() const { return static_cast<int>(fItems.size()); }
    const TOwningList<TFrameDataOrder>& Items() const { return fItems; }

private:
    TFrameOrdersList* fFrame;
    TOwningList<TFrameDataOrder> fItems;
};

// The paid orders not yet in a day closing, one button each, newest on top; a button opens
// the order's detail. The list loads on a worker thread while the window stays painted.
class TFrameOrdersList : public QScrollArea {
    Q_OBJECT
public:
    explicit TFrameOrdersList(QWidget* aParent = nullptr);
    ~TFrameOrdersList() override;

    void RefreshSez();
    void ClearFrame();
    // Hands every control of the frame to aTarget, stacked from the top.
    void MoveItemsTo(QWidget* aTarget);
    void SelectItem(TRestOrderButton* aSender);

    // The order buttons from the top.
    std::vector<TRestOrderButton*> Buttons() const;
    QWidget* Canvas() const { return fCanvas; }
    bool Loading() const { return fLoading; }
    TFormOrderDetail& Detail();

    TListOrders Orders{this};
    int NextTop = 0;
    QProgressBar* ProgressBar1;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    void wheelEvent(QWheelEvent* aEvent) override;

private:
    friend class TListOrders;
    TRestOrderButton* AddButton(const TDataOrder& aOrder);

    QWidget* fCanvas;
    std::vector<TRestOrderButton*> fButtons; // top first
    TFormOrderDetail* fDetail = nullptr;
    bool fLoading = false;
};
