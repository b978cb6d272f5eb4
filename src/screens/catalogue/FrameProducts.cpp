/*
 * Fills the product panel with one button per product of the shown category. SetCategory keeps a
 * copy of the category, announces its name and reloads. The reload asks the catalogue for that
 * category's products and hands each one to TListProducts, which makes its button and calls back
 * ShowPortion. The half-portion toggle is read when needed through the function given to
 * SetHalfsSource; without one it counts as off.
 */
#include "screens/catalogue/FrameProducts.h"

#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "screens/ButtonGrid.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/catalogue/CatalogueQuery.h"

TFrameProducts::TFrameProducts(QWidget* aParent) : TButtonsFrame(aParent) {
    QFont designFont(QStringLiteral("Dosis-Medium"));
    designFont.setPixelSize(11);
    setFont(designFont);
    resize(300, 614);
}

TFrameProducts::~TFrameProducts() = default;

void TFrameProducts::SetCategory(const TDataCategory& aCategory) {
    // The comparison goes through GetCategory(), so with no category held an empty one is created
    // first and the new category is compared with it.
    if (GetCategory().ID == aCategory.ID)
        return;
    ClearFrame();
    fCategory = CloneAs(aCategory);
    emit CategoryShown(fCategory->Name);
    RefreshProducts();
}

const TDataCategory& TFrameProducts::GetCategory() {
    if (!fCategory)
        fCategory = std::make_unique<TDataCategory>();
    return *fCategory;
}

void TFrameProducts::RefreshProducts() {
    try {
        LoadProducts();
    } catch (const std::exception& e) {
        Log(e);
    } catch (...) {
        // Nothing escapes a refresh; the panel shows what it has.
        Log(QStringLiteral("Obnovení panelu produktů se nepodařilo: neznámá chyba"));
    }
    // RefreshFrame runs after a failure too, so the panel is laid out with whatever buttons
    // remain.
    RefreshFrame();
}

void TFrameProducts::LoadProducts() {
    const TProductsAnswer answer = CatalogueQuery::Products(GetCategory().ID);
    // A request that did not run leaves the present buttons in place; only an executed one,
    // answered or refused, empties the panel.
    if (!answer.Executed)
        return;
    ClearFrame();
    if (answer.Status) {
        // The button count is set before any button is made, one per product.
        SetButtonsCount(*this, static_cast<int>(answer.Products.size()));
        for (const auto& product : answer.Products)
            GetProducts().Add(*product);
    } else {
        // A refusal leaves the panel empty and shows the server's message.
        Chyba(answer.ErrorMessage);
    }
}

void TFrameProducts::SelectProduct(const TBaseRestButton* aSender) {
    // The button's tag is the product's ID, set in TListProducts::Add; a tag that matches no
    // product emits nothing.
    if (const TDataProduct* product = GetProducts().Find(aSender->Tag()))
        emit ProductSelected(*product);
}

void TFrameProducts::RepaintButtons() {
    for (TBaseRestButton* button : Buttons()) {
        // A button that is not a food button, or whose tag matches no product, is left as it is.
        auto* food = qobject_cast<TRestFoodButton*>(button);
        const TDataProduct* product = GetProducts().Find(button->Tag());
        if (food && product)
            ShowPortion(*food, *product);
    }
}

void TFrameProducts::ShowPortion(TRestFoodButton& aButton, const TDataProduct& aProduct) const {
    const bool halfs = Halfs();
    // Example: with the toggle on, a product whose HalfPriceNormal is 0 is disabled; with it off,
    // every button is enabled.
    aButton.setEnabled(!halfs || aProduct.HalfPriceNormal > 0);
    // A disabled button keeps the price it shows.
    if (aButton.isEnabled())
        aButton.SetPrice(aProduct.GetPrice(false, halfs));
}

void TFrameProducts::ClearCategory() {
    ClearFrame();
    fCategory.reset();
}

void TFrameProducts::ClearFrame() {
    // The product copies are dropped before the buttons are freed, and ProductsCleared goes out
    // only after both.
    GetProducts().Clear();
    FreeButtons();
    emit ProductsCleared();
}

TListProducts& TFrameProducts::GetProducts() {
    // Created on first use and bound to this panel, so that Add can make buttons on it.
    if (!fItems)
        fItems = std::make_unique<TListProducts>(*this);
    return *fItems;
}
