#pragma once

#include "screens/buttons/BaseRestButton.h"

// A product: caption top-left in up to two lines, price bottom-right; grey while
// disabled.
class TRestFoodButton : public TBaseRestButton {
    Q_OBJECT

public:
    using TBaseRestButton::TBaseRestButton;

    // A table of the map without a bill shows no amount at all.
    bool PriceVisible() const { return fPriceVisible; }
    void SetPriceVisible(bool aValue) { Change(fPriceVisible, aValue); }

protected:
    void DrawButton(QPainter& aPainter, const QRect& aRect) const override;

private:
    bool fPriceVisible = true;
};
