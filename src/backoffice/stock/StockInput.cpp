/*
 * A right-aligned, frameless line edit tied to one product ID and marked with a numericKeyboard
 * property. It filters typed keys through Accepts and reports focus changes through the Entered
 * and Left signals, which the stock-taking form uses to track which box the scale keys fill.
 */
#include "backoffice/stock/StockInput.h"

#include "core/Regional.h"

#include <QKeyEvent>

TStockInput::TStockInput(int aProductID, QWidget* aParent)
    : QLineEdit(aParent), fProductID(aProductID) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFrame(false);
    setProperty("numericKeyboard", true);
}

// Only ASCII digits pass, so digits of other scripts are refused; the separator passes only once,
// so a second separator is refused.
bool TStockInput::Accepts(const QString& aText, QChar aKey) {
    const QChar separator = Regional().decimalSeparator;
    if (aKey.isDigit() && aKey.unicode() < 128)
        return true;
    return aKey == separator && !aText.contains(separator);
}

void TStockInput::keyPressEvent(QKeyEvent* aEvent) {
    if (aEvent->key() == Qt::Key_Backspace) {
        QLineEdit::keyPressEvent(aEvent);
        return;
    }
    const QString text = aEvent->text();
    // Keys with no text or several characters, such as arrows, are swallowed, which leaves
    // Backspace as the only editing key.
    if (text.size() != 1) {
        aEvent->accept(); // dropped
        return;
    }
    QChar key = text[0];
    // A touch keyboard or a numpad may give either separator.
    if (key == u'.' || key == u',')
        key = Regional().decimalSeparator;
    // insert puts the key at the cursor, while the separator check looks at the whole text.
    if (Accepts(this->text(), key))
        insert(QString(key));
    aEvent->accept();
}

void TStockInput::focusInEvent(QFocusEvent* aEvent) {
    // The base handler runs first so the box has its new focus state before the form restyles it.
    QLineEdit::focusInEvent(aEvent);
    emit Entered(this);
}

void TStockInput::focusOutEvent(QFocusEvent* aEvent) {
    QLineEdit::focusOutEvent(aEvent);
    emit Left(this);
}
