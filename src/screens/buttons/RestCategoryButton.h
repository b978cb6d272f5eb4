#pragma once

#include "screens/buttons/BaseRestButton.h"

// A category of the product panels, and the scroll keys of the table map: the caption
// centred both ways in up to three lines.
class TRestCategoryButton : public TBaseRestButton {
    Q_OBJECT

public:
    explicit TRestCategoryButton(QWidget* aParent = nullptr);

protected:
    void DrawButton(QPainter& aPainter, const QRect& aRect) const override;
};
