#pragma once

#include "records/DataCategory.h"
#include "screens/ButtonsFrame.h"
#include "screens/catalogue/ListProducts.h"

#include <functional>
#include <memory>

class TRestFoodButton;

// The product panel: the products of one category; a tap hands the product to the
// keypad. While the keypad's half-portion toggle is on, products without a half
// portion are disabled and the others show the half-portion price.
class TFrameProducts : public TButtonsFrame {
    Q_OBJECT

public:
    explicit TFrameProducts(QWidget* aParent = nullptr);
    ~TFrameProducts() override;

    // Shows the category's products unless that category is already shown.
    void SetCategory(const TDataCategory& aCategory);
    const TDataCategory& GetCategory();
    // Reloads the buttons of the shown category. A refusal is shown; nothing escapes.
    void RefreshProducts();
    void SelectProduct(const TBaseRestButton* aSender);
    // After the half-portion toggle changed.
    void RepaintButtons();
    void ClearFrame();
    // No category shown: the next one chosen loads even when it is the same again.
    void ClearCategory();
    TListProducts& GetProducts();

    // Where the panel reads the keypad's half-portion toggle.
    void SetHalfsSource(std::function<bool()> aSource) { fHalfs = std::move(aSource); }
    // Enables the button and shows the price by the half-portion toggle.
    void ShowPortion(TRestFoodButton& aButton, const TDataProduct& aProduct) const;

    int NarrowColumns() const override { return 2; }

signals:
    // The name for the main window's category label.
    void CategoryShown(const QString& aName);
    // A tapped product, for the keypad.
    void ProductSelected(const TDataProduct& aProduct);
    // The panel was emptied: the keypad forgets its tapped product.
    void ProductsCleared();

private:
    void LoadProducts();
    bool Halfs() const { return fHalfs && fHalfs(); }

    std::unique_ptr<TDataCategory> fCategory;
    std::unique_ptr<TListProducts> fItems;
    std::function<bool()> fHalfs;
};
