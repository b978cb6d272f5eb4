#pragma once

#include "orders/DataOrder.h"

#include <QDialog>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QScrollArea;
class QThread;
class QVBoxLayout;
class TFormOrderStornoSelector;
class TRestActionButton;
class TRestOrderItemButton;

// One paid order: table, payment time, user, total and its items; its receipt printed again
// and the whole order cancelled from here.
class TFormOrderDetail : public QDialog {
    Q_OBJECT
public:
    explicit TFormOrderDetail(QWidget* aParent = nullptr);
    ~TFormOrderDetail() override;

    // False when there is no order to show: the waiter is told and the window stays closed.
    bool SetOrder(const TDataOrder* aOrder);
    const TDataOrder& Order() const { return fOrder; }
    // The last showing ended with the order cancelled on the server.
    bool OrderCancelled() const { return fOrderCancelled; }

    void ButtonTiskUctenkyClick();
    void ButtonStornoClick();
    // Waits for the reprints still running.
    void WaitForPrints();

    std::vector<TRestOrderItemButton*> ItemButtons() const;
    TFormOrderStornoSelector& StornoSelector();

    QLabel* LabelTitle;
    QLabel* LblTableName;
    QLabel* LblDatePayment;
    QLabel* LblCreatedBy;
    QLabel* LblSumPrice;
    TRestActionButton* ButtonClose;
    TRestActionButton* ButtonStorno;
    TRestActionButton* ButtonTiskUctenky;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void PlaceWindow();
    void FillItems();

    TDataOrder fOrder;
    bool fOrderCancelled = false;
    QFrame* Panel1;
    QFrame* PanelMain;
    QFrame* PanelDetail;
    QFrame* PanelInfoLeft;
    QFrame* PanelInfoRight;
    QFrame* PanelItemsCont;
    QScrollArea* sb;
    QWidget* fItemsCanvas;
    QVBoxLayout* fItemsLayout;
    std::vector<QFrame*> fStrips;
    TFormOrderStornoSelector* fStornoSelector = nullptr;
    std::vector<std::unique_ptr<QThread>> fPrints;
};
