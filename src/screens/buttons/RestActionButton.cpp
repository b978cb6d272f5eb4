/*
 * Paints the general key and keeps its look. Each setter passes its field through the base's
 * Change, and DrawButton reads those fields. The fill is the checked colour or the normal one,
 * replaced by grey while the key is disabled. With the check-box design, the picture goes at the
 * left and the caption moves past it; otherwise the caption is centred in the margined area.
 */
#include "screens/buttons/RestActionButton.h"

#include "screens/buttons/CheckBoxPictures.h"

#include <QPainter>

namespace {
constexpr int kTextMargin = 10;
constexpr int kPictureLeft = 11;
constexpr int kPictureHalfHeight = 9;
constexpr int kPictureSpace = 20;
} // namespace

TRestActionButton::~TRestActionButton() = default;

void TRestActionButton::SetCaptionAlign(TTextAlign aValue) {
    Change(fCaptionAlign, aValue);
}

void TRestActionButton::SetChecked(bool aValue) {
    Change(fChecked, aValue);
}

void TRestActionButton::SetDesignCheckbox(bool aValue) {
    Change(fDesignCheckbox, aValue);
}

void TRestActionButton::SetBackColorChecked(const QColor& aValue) {
    Change(fBackColorChecked, aValue);
}

TDataOrderItem& TRestActionButton::OrderItem() {
    // Made on first request, so keys that never carry an order line hold no copy.
    if (!fOrderItem)
        fOrderItem = std::make_unique<TDataOrderItem>();
    return *fOrderItem;
}

void TRestActionButton::DrawButton(QPainter& aPainter, const QRect& aRect) const {
    const bool enabled = isEnabled();
    QColor back = fChecked ? fBackColorChecked : BackColor();
    // Disabled grey overrides the checked colour too.
    if (!enabled)
        back = ButtonColors::Disabled;
    aPainter.fillRect(aRect, back);
    aPainter.setPen(enabled ? FontColor() : ButtonColors::DisabledText);

    QRect area = aRect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    if (fDesignCheckbox) {
        // Centres the picture on the height: a height of 76 gives 38 − 9 = 29, and a half such as
        // 37.5 rounds to the even 38.
        const int top = static_cast<int>(RoundToEven(area.height() / 2.0L)) - kPictureHalfHeight;
        aPainter.drawImage(kPictureLeft, top,
                           CheckBoxPicture(CheckBoxPictureName(fChecked, enabled)));
        area.setLeft(area.left() + kPictureSpace);
        // The caption keeps its vertical alignment but is forced left, next to the picture.
        DrawText(aPainter, area, fCaptionAlign | taLeft, 3, text());
    } else {
        DrawText(aPainter, area, fCaptionAlign | taClient, 3, text());
    }
}
