/*
 * Fills the face (grey while disabled) and writes the caption at top left in two lines. When the
 * price is visible, it adds the price at bottom right.
 */
#include "screens/buttons/RestFoodButton.h"

#include "screens/buttons/ButtonText.h"

#include <QPainter>

void TRestFoodButton::DrawButton(QPainter& aPainter, const QRect& aRect) const {
    const bool enabled = isEnabled();
    aPainter.fillRect(aRect, enabled ? BackColor() : ButtonColors::Disabled);
    aPainter.setPen(enabled ? FontColor() : ButtonColors::DisabledText);
    DrawText(aPainter, aRect, taTop | taLeft, 2, text());
    if (!fPriceVisible)
        return;

    // Only the style flags come from PriceFont; family and size stay those of the caption font.
    QFont priceFont = aPainter.font();
    priceFont.setBold(PriceFont().bold());
    priceFont.setItalic(PriceFont().italic());
    priceFont.setUnderline(PriceFont().underline());
    priceFont.setStrikeOut(PriceFont().strikeOut());
    aPainter.setFont(priceFont);
    DrawText(aPainter, aRect, taBottom | taRight, 1, DisplayPrice(Price()));
}
