/*
 * Paints the base button, then the caption in the painter's current font, inset 10 by 12 from the
 * upper left. The amount follows in the price font and colour, inset the same from the lower
 * right.
 */
#include "screens/buttons/RestDeskButton.h"

#include <QPainter>

namespace {
constexpr int kInsetX = 10;
constexpr int kInsetY = 12;
} // namespace

void TRestDeskButton::DrawButton(QPainter& aPainter, const QRect& aRect) const {
    TBaseRestButton::DrawButton(aPainter, aRect);
    // The caption uses whatever font the base painting left on the painter.
    const QFontMetrics captionMetrics = aPainter.fontMetrics();
    aPainter.drawText(aRect.left() + kInsetX, aRect.top() + kInsetY + captionMetrics.ascent(),
                      text());

    aPainter.setFont(PriceFont());
    aPainter.setPen(PriceFontColor());
    const QFontMetrics priceMetrics = aPainter.fontMetrics();
    const QString price = DisplayPrice(Price());
    // right() is one pixel short of the edge, hence the +1: for a rect from 0 to 99 and a price 40
    // wide, x = 100 − 10 − 40 = 50.
    const int x = aRect.right() + 1 - kInsetX - priceMetrics.horizontalAdvance(price);
    const int y = aRect.bottom() + 1 - kInsetY - priceMetrics.height();
    aPainter.drawText(x, y + priceMetrics.ascent(), price);
}
