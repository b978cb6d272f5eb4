#pragma once

#include "screens/ButtonsFrame.h"
#include "screens/catalogue/ListCategories.h"

#include <memory>

class TFrameProducts;

// The category panel: one button per category; a tap shows the category's products
// in the product panel.
class TFrameCategories : public TButtonsFrame {
    Q_OBJECT

public:
    explicit TFrameCategories(QWidget* aParent = nullptr);
    ~TFrameCategories() override;

    // The product panel the taps fill.
    void SetProductsFrame(TFrameProducts* aProducts) { fProducts = aProducts; }

    // Reloads every button from the catalogue; the first category opens by itself while
    // the product panel is empty. A refusal is shown; nothing escapes.
    void RefreshCategories();
    void SelectCategory(const TBaseRestButton* aSender);
    void ClearFrame();
    TListCategories& GetCategories();
    int OpenedId() const { return fOpenedId; }

    int NarrowColumns() const override { return 3; }

private:
    void LoadCategories();

    std::unique_ptr<TListCategories> fCategories;
    TFrameProducts* fProducts = nullptr;
    int fOpenedId = 0;
};
