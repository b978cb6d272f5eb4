#pragma once

#include "orders/DataOrderItem.h"
#include "screens/buttons/BaseRestButton.h"
#include "screens/buttons/ButtonText.h"

#include <memory>

// A key or option button: its caption in up to three lines, an optional check-box
// picture, and its own colour while checked; grey while disabled.
class TRestActionButton : public TBaseRestButton {
    Q_OBJECT

public:
    using TBaseRestButton::TBaseRestButton;
    ~TRestActionButton() override;

    bool Empty() const { return fEmpty; }
    void SetEmpty(bool aValue) { fEmpty = aValue; }
    TTextAlign CaptionAlign() const { return fCaptionAlign; }
    void SetCaptionAlign(TTextAlign aValue);
    bool Checked() const { return fChecked; }
    void SetChecked(bool aValue);
    bool DesignCheckbox() const { return fDesignCheckbox; }
    void SetDesignCheckbox(bool aValue);
    QColor BackColorChecked() const { return fBackColorChecked; }
    void SetBackColorChecked(const QColor& aValue);
    // The copy of the order line a move key carries, made on first use.
    TDataOrderItem& OrderItem();

protected:
    void DrawButton(QPainter& aPainter, const QRect& aRect) const override;

private:
    bool fEmpty = false;
    TTextAlign fCaptionAlign = taClient;
    bool fChecked = false;
    bool fDesignCheckbox = false;
    QColor fBackColorChecked{0x00, 0x00, 0xFF};
    std::unique_ptr<TDataOrderItem> fOrderItem;
};
