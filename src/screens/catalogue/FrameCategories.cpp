/*
 * Fills a button panel with categories from CatalogueQuery. Selecting a button passes its category
 * to the product panel and records its ID. RefreshCategories catches any failure of the load and
 * always refreshes the panel afterwards.
 */
#include "screens/catalogue/FrameCategories.h"

#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "screens/ButtonGrid.h"
#include "screens/buttons/BaseRestButton.h"
#include "screens/catalogue/CatalogueQuery.h"
#include "screens/catalogue/FrameProducts.h"

TFrameCategories::TFrameCategories(QWidget* aParent) : TButtonsFrame(aParent) {
    QFont designFont(QStringLiteral("Tahoma"));
    designFont.setPixelSize(13);
    setFont(designFont);
    resize(385, 751);
}

TFrameCategories::~TFrameCategories() = default;

void TFrameCategories::RefreshCategories() {
    try {
        LoadCategories();
    } catch (const std::exception& e) {
        Log(e);
    } catch (...) {
        // Nothing escapes a refresh; the panel shows what it has.
        Log(QStringLiteral("Obnovení panelu kategorií se nepodařilo: neznámá chyba"));
    }
    // Runs even after an exception, so the panel shows whatever buttons it still has.
    RefreshFrame();
}

void TFrameCategories::LoadCategories() {
    const TCategoriesAnswer answer = CatalogueQuery::Categories();
    // A request that could not be made leaves the current buttons untouched.
    if (!answer.Executed)
        return;
    ClearFrame();
    // Checked so the first category is flagged only while the product panel has no products.
    const bool productsShown = fProducts && fProducts->GetProducts().Count() > 0;
    if (answer.Status) {
        SetButtonsCount(*this, static_cast<int>(answer.Categories.size()));
        bool first = true;
        for (const auto& category : answer.Categories) {
            // The flag is true for the first category alone, and only when no products are shown.
            GetCategories().Add(*category, first && !productsShown);
            first = false;
        }
    } else {
        // A refusal leaves the panel empty, since it was already cleared.
        Chyba(answer.ErrorMessage);
    }
}

void TFrameCategories::SelectCategory(const TBaseRestButton* aSender) {
    const TDataCategory* category = GetCategories().Find(aSender->Tag());
    // A tag with no matching category is ignored.
    if (!category)
        return;
    if (fProducts)
        fProducts->SetCategory(*category);
    fOpenedId = category->ID;
}

void TFrameCategories::ClearFrame() {
    FreeButtons();
    GetCategories().Clear();
}

TListCategories& TFrameCategories::GetCategories() {
    // The list is created on first use and bound to this frame.
    if (!fCategories)
        fCategories = std::make_unique<TListCategories>(*this);
    return *fCategories;
}
