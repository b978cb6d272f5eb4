/*
 * Holds the state the flat touch buttons share. Each setter goes through Change, so the button
 * repaints only when a value really changes. paintEvent sets the font and pen, then hands the
 * whole rectangle to DrawButton, which here only fills the background. StripeLayout splits a
 * rectangle into a colour stripe and a text area for the descendants that draw one.
 */
#include "screens/buttons/BaseRestButton.h"

#include <QPainter>

namespace {
// The system's button face, fixed so that a paint never depends on the style.
const QColor kButtonFace{0xF0, 0xF0, 0xF0};
} // namespace

TBaseRestButton::TBaseRestButton(QWidget* aParent)
    : QAbstractButton(aParent), fBackColor(kButtonFace), fFontColor(Qt::black),
      fPriceFontColor(Qt::black) {
    // Starts 76 pixels high and keeps its current width.
    resize(width(), 76);
}

void TBaseRestButton::SetBackColor(const QColor& aValue) {
    Change(fBackColor, aValue);
}

void TBaseRestButton::SetBackColorPosition(TBackColorPosition aValue) {
    Change(fBackColorPosition, aValue);
}

void TBaseRestButton::SetFontColor(const QColor& aValue) {
    Change(fFontColor, aValue);
}

void TBaseRestButton::SetPriceFont(const QFont& aValue) {
    Change(fPriceFont, aValue);
}

void TBaseRestButton::SetPriceFontColor(const QColor& aValue) {
    Change(fPriceFontColor, aValue);
}

void TBaseRestButton::SetPrice(Extended aValue) {
    Change(fPrice, aValue);
}

void TBaseRestButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(fFontColor);
    DrawButton(painter, rect());
}

void TBaseRestButton::DrawButton(QPainter& aPainter, const QRect& aRect) const {
    aPainter.fillRect(aRect, fBackColor);
}

TBaseRestButton::TStripeLayout TBaseRestButton::StripeLayout(const QRect& aRect) const {
    // For example, a rectangle 300 wide at x 0 gets a 6-pixel stripe. On the left side the stripe
    // covers 0..5 and the text covers 7..299. On the right side the stripe covers 294..299 and the
    // text covers 0..292. The one pixel between them stays unpainted.
    const int width = static_cast<int>(RoundToEven(aRect.width() / 100.0L * 2));
    if (fBackColorPosition == bcpRight)
        return {QRect(aRect.right() + 1 - width, aRect.top(), width, aRect.height()),
                QRect(aRect.left(), aRect.top(), aRect.width() - width - 1, aRect.height())};
    return {
        QRect(aRect.left(), aRect.top(), width, aRect.height()),
        QRect(aRect.left() + width + 1, aRect.top(), aRect.width() - width - 1, aRect.height())};
}
