/*
 * Keeps copies of the categories on the category panel and makes one button per category on it.
 * Each button's tag is the category's ID, so that a click can be matched back to its category
 * through Find.
 */
#include "screens/catalogue/ListCategories.h"

#include "screens/ColorText.h"
#include "screens/Palette.h"
#include "screens/buttons/RestCategoryButton.h"
#include "screens/catalogue/FrameCategories.h"

namespace {
// A category whose colour cannot be read still gets a readable button.
} // namespace

void TListCategories::Add(const TDataCategory& aCategory, bool aOpen) {
    fItems.push_back(CloneAs(aCategory));
    auto* button = fFrame.MakeButton<TRestCategoryButton>();
    button->setText(aCategory.Name);
    button->SetBackColor(RGBTextColor(aCategory.Color, Palette::kDim));
    button->SetFontColor(Qt::white);
    button->SetTag(aCategory.ID);
    TFrameCategories* frame = &fFrame;
    // The frame is the connection's context, so the lambda is dropped together with the frame.
    QObject::connect(button, &QAbstractButton::clicked, frame,
                     [frame, button] { frame->SelectCategory(button); });
    // The click runs SelectCategory at once; the copy is already stored by then, so Find sees it.
    if (aOpen)
        button->click();
}

const TDataCategory* TListCategories::Find(int aID) const {
    for (const auto& category : fItems)
        if (category->ID == aID)
            return category.get();
    return nullptr;
}
