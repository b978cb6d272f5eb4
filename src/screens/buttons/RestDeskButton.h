#pragma once

#include "screens/buttons/BaseRestButton.h"

// A table of the map: its name near the upper left corner and its amount near the
// lower right one, in the price font.
class TRestDeskButton : public TBaseRestButton {
    Q_OBJECT

public:
    using TBaseRestButton::TBaseRestButton;

protected:
    void DrawButton(QPainter& aPainter, const QRect& aRect) const override;
};
