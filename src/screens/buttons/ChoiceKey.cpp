#include "screens/buttons/ChoiceKey.h"

#include "screens/Fonts.h"
#include "screens/buttons/RestActionButton.h"

TRestActionButton* NewChoiceKey(QWidget* aParent, const QString& aName, const QString& aCaption,
                                const QRect& aGeometry) {
    auto* key = new TRestActionButton(aParent);
    key->setObjectName(aName);
    key->setText(aCaption);
    key->SetDesignCheckbox(true);
    key->SetBackColor(QColor(0x00, 0x96, 0x00));
    key->SetFontColor(Qt::white);
    key->setFont(DosisFont(17, true));
    key->setGeometry(aGeometry);
    return key;
}
