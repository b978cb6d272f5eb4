#pragma once

#include "screens/buttons/BaseRestButton.h"

// A product: caption top-left in up to two lines, price bottom-right; grey while
// disabled.
class TRestFoodButton : public TBaseRestButton {
    Q_OBJECT

public:
    using TBaseRestButton::TBaseRestButton;

protected:
    void DrawButton(QPainter& aPainter, const QRect& aRect) const override;
};
