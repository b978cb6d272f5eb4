#include "screens/buttons/ChoiceKey.h"

#include "screens/Fonts.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

TRestActionButton* NewChoiceKey(QWidget* aParent, const QString& aName, const QString& aCaption,
                                const QRect& aGeometry) {
    TRestActionButton* key =
        NewActionKey(aParent, aName, aCaption, QColor(0x00, 0x96, 0x00), DosisFont(17, true));
    key->SetDesignCheckbox(true);
    key->setGeometry(aGeometry);
    return key;
}
