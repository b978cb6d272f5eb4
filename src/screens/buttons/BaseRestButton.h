#pragma once

#include "core/NumberText.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>

class QPainter;

// Which edge carries the colour stripe of order and line buttons.
enum TBackColorPosition { bcpLeft, bcpRight };

// The flat touch button every screen uses: a coloured rectangle with word-wrapped text.
// Each descendant paints from its own properties and size only (DrawButton); every
// setter repaints only when the value changes.
class TBaseRestButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TBaseRestButton(QWidget* aParent = nullptr);

    QColor BackColor() const { return fBackColor; }
    void SetBackColor(const QColor& aValue);
    TBackColorPosition BackColorPosition() const { return fBackColorPosition; }
    void SetBackColorPosition(TBackColorPosition aValue);
    // The caption's colour; the font itself is the widget's font().
    QColor FontColor() const { return fFontColor; }
    void SetFontColor(const QColor& aValue);
    const QFont& PriceFont() const { return fPriceFont; }
    void SetPriceFont(const QFont& aValue);
    QColor PriceFontColor() const { return fPriceFontColor; }
    void SetPriceFontColor(const QColor& aValue);
    Extended Price() const { return fPrice; }
    void SetPrice(Extended aValue);
    int Tag() const { return fTag; }
    void SetTag(int aValue) { fTag = aValue; }

    // Reports the button's own size, so layouts never resize it.
    QSize sizeHint() const override { return size(); }

signals:
    // The second click notification; only order line buttons send it, after clicked().
    void ButtonClicked(TBaseRestButton* aButton);

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    virtual void DrawButton(QPainter& aPainter, const QRect& aRect) const;

    // The colour stripe of order and line buttons (2 % of the width, on the side of
    // BackColorPosition) and the text area beside it, one pixel apart.
    struct TStripeLayout {
        QRect Stripe;
        QRect TextArea;
    };
    TStripeLayout StripeLayout(const QRect& aRect) const;

    // Stores the value and repaints when it differs.
    template <class T> void Change(T& aField, const T& aValue) {
        if (aField == aValue)
            return;
        aField = aValue;
        update();
    }

private:
    QColor fBackColor;
    TBackColorPosition fBackColorPosition = bcpLeft;
    QColor fFontColor;
    QFont fPriceFont;
    QColor fPriceFontColor;
    Extended fPrice = 0;
    int fTag = 0;
};

// The colours the paints share.
namespace ButtonColors {
inline const QColor Disabled{0x80, 0x80, 0x80};
inline const QColor DisabledText{0x9E, 0x9E, 0x9E};
inline const QColor Silver{0xC0, 0xC0, 0xC0};
inline const QColor CheckedBlue{0x00, 0x00, 0xFF};
} // namespace ButtonColors
