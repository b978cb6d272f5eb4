/*
 * Builds a TRestActionButton with its object name, caption, background colour and font set, and
 * its caption always white.
 */
#include "screens/buttons/ActionKey.h"

#include "screens/buttons/RestActionButton.h"

TRestActionButton* NewActionKey(QWidget* aParent, const QString& aName, const QString& aCaption,
                                const QColor& aColor, const QFont& aFont) {
    auto* key = new TRestActionButton(aParent);
    key->setObjectName(aName);
    key->setText(aCaption);
    key->SetBackColor(aColor);
    key->SetFontColor(Qt::white);
    key->setFont(aFont);
    return key;
}
