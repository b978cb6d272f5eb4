#pragma once

#include "core/NumberText.h"

#include <QFrame>

class QLabel;

// What the summary shows of a bill.
struct TOrderSummaryValues {
    int Width = 0;                   // the bill's width
    Extended DiscountOnProducts = 0; // GetSumDiscountOnProducts
    Extended DiscountOnDesk = 0;     // GetSumDiscountOnDesk
    Extended FullPrice = 0;          // GetFullPrice
};

// The summary under a bill: a coloured bar, the discounts on products and on the
// table (each only when there is one) and the total to pay.
class TFrameOrderSummary : public QFrame {
    Q_OBJECT

public:
    explicit TFrameOrderSummary(QWidget* aParent = nullptr);

    void ClearFrame();
    void SetFont(const QString& aFontName, int aFontSize);
    // Shows the bill's figures; the height becomes that of the visible panels.
    void RefreshFrame(const TOrderSummaryValues& aValues);

    QLabel* LabelSlevyProdukty() const { return fLabelSlevyProdukty; }
    QLabel* LabelSlevyStul() const { return fLabelSlevyStul; }
    QLabel* LabelCelkem() const { return fLabelCelkem; }
    QWidget* PanelSlevaProdukty() const { return fPanelSlevaProdukty; }
    QWidget* PanelSlevaCelyStul() const { return fPanelSlevaCelyStul; }

signals:
    // The hosting window lays its summaries out again.
    void Resized();

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void PlaceValues(int aRightMargin);

    QWidget* fPanel1;
    QWidget* fPanel2;
    QWidget* fPanelSlevaProdukty;
    QWidget* fPanelSlevaCelyStul;
    QWidget* fPanelCelkem;
    QLabel* fTitleSlevyProdukty;
    QLabel* fTitleSlevyStul;
    QLabel* fLabelSlevyProdukty;
    QLabel* fLabelSlevyStul;
    QLabel* fLabelCelkemTitle;
    QLabel* fLabelCelkem;
};
