/*
 * Keeps copies of the products on the product panel and makes each product's button. Each button
 * is tagged with the product's ID, so that SelectProduct and RepaintButtons can find the product
 * through Find.
 */
#include "screens/catalogue/ListProducts.h"

#include "screens/ColorText.h"
#include "screens/Palette.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/catalogue/FrameProducts.h"

namespace {} // namespace

void TListProducts::Add(const TDataProduct& aItem) {
    fItems.push_back(CloneAs(aItem));
    auto* button = fFrame.MakeButton<TRestFoodButton>();
    button->resize(0, button->height());
    button->setText(aItem.Name);
    button->SetBackColor(RGBTextColor(aItem._CategoryColor, Palette::kDim));
    button->SetFontColor(Qt::white);
    // The price uses the panel's font family and point size.
    QFont priceFont(fFrame.font().family());
    priceFont.setPointSize(fFrame.font().pointSize());
    button->SetPriceFont(priceFont);
    button->SetTag(aItem.ID);
    // The full price is set first. ShowPortion then replaces it with the half-portion price while
    // the toggle is on, or disables the button.
    button->SetPrice(aItem.GetPrice(false, false));
    fFrame.ShowPortion(*button, aItem);
    TFrameProducts* frame = &fFrame;
    QObject::connect(button, &QAbstractButton::clicked, frame,
                     [frame, button] { frame->SelectProduct(button); });
}

const TDataProduct* TListProducts::Find(int aID) const {
    for (const auto& product : fItems)
        if (product->ID == aID)
            return product.get();
    return nullptr;
}
