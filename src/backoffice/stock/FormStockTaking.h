#pragma once

#include "core/NumberText.h"
#include "data/Data.h"
#include "records/DataStockCategory.h"
#include "records/DataStockProduct.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QFrame;
class QScrollArea;
class TRestActionButton;
class TStockInput;
class TTimeline;

// The stock taking: a tab per stock category, a quantity box per product, typed or taken
// from the scale (a weighed pack converted to its content), sent to the server on
// confirmation with an optional ticket. Typed values stay for the next opening until a
// send succeeds.
class TFormStockTaking : public QDialog {
    Q_OBJECT
public:
    // aScaleReading gives the scale's current weight in kilograms (0 without a scale).
    TFormStockTaking(TTimeline& aTimeline, std::function<Extended()> aScaleReading,
                     QWidget* aParent = nullptr);
    ~TFormStockTaking() override;

    void ClearForm();
    // Loads the sheet from the server; run on every opening.
    void FormActivate();
    void SelectCategory(TRestActionButton* aButton);
    void ButtonFromScaleClick();
    void ButtonFromScaleAddClick();
    void ButtonPrintClick();
    void ButtonCloseOrdersClick();

    const TOwningList<TDataStockCategory>& Categories() const { return fCategories; }
    const TOwningList<TDataStockProduct>& Items() const { return fItems; }
    const QStringList& Values() const { return fValues; }
    const std::vector<TRestActionButton*>& CategoryButtons() const { return fCategoryButtons; }
    // The quantity box of a product shown now; null when there is none.
    TStockInput* Input(int aProductID) const;

    TRestActionButton* ButtonClose;
    TRestActionButton* ButtonFromScale;
    TRestActionButton* ButtonFromScaleAdd;
    TRestActionButton* ButtonPrint;
    TRestActionButton* ButtonCloseOrders;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;
    void mousePressEvent(QMouseEvent* aEvent) override;
    void mouseMoveEvent(QMouseEvent* aEvent) override;

private:
    void RefreshValues(const TOwningList<TDataStockCategory>& aCategories,
                       const TOwningList<TDataStockProduct>& aProducts);
    QScrollArea* AddCategoryPanel(const TDataStockCategory& aCategory,
                                  const TOwningList<TDataStockProduct>& aProducts, int aTop);
    TStockInput* AddProduct(QWidget* aPanel, const TDataStockProduct& aProduct, int aX, int aY,
                            int aCellWidth);
    void ResetInputs();
    void Entered(TStockInput* aInput);
    void Left(TStockInput* aInput);
    void StoreValue(int aProductID, const QString& aText);
    // The reading for the product of aInput: the pack's content when it converts.
    Extended Reading(const TStockInput& aInput) const;
    TStockInput* Target() const;
    const TDataStockProduct* Product(int aProductID) const;

    TTimeline& fTimeline;
    std::function<Extended()> fScaleReading;
    TOwningList<TDataStockCategory> fCategories;
    TOwningList<TDataStockProduct> fItems;
    QStringList fValues; // the typed text at each product's ID
    std::vector<TRestActionButton*> fCategoryButtons;
    std::vector<QScrollArea*> fCategoryPanels;
    std::vector<TStockInput*> fInputs;
    TStockInput* activeInput = nullptr;
    TStockInput* lastInput = nullptr;
    Extended scaleValue = 0;
    QFrame* PanelTitle;
    QFrame* PanelRight;
    QFrame* PanelBottom;
    QPoint fDragStart;
};
