/*
 * Paints the base button, then the caption centred over the whole rect in up to three lines; a new
 * button starts at 97 by 76 pixels.
 */
#include "screens/buttons/RestCategoryButton.h"

#include "screens/buttons/ButtonText.h"

#include <QPainter>

TRestCategoryButton::TRestCategoryButton(QWidget* aParent) : TBaseRestButton(aParent) {
    resize(97, 76);
}

void TRestCategoryButton::DrawButton(QPainter& aPainter, const QRect& aRect) const {
    TBaseRestButton::DrawButton(aPainter, aRect);
    DrawText(aPainter, aRect, taClient, 3, text());
}
