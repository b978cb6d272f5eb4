/*
 * Makes an action key in the confirm colour and medium Dosis at 17 pixels, turns on
 * SetDesignCheckbox, and places the key at the given geometry.
 */
#include "screens/buttons/ChoiceKey.h"

#include "screens/Fonts.h"
#include "screens/Palette.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

TRestActionButton* NewChoiceKey(QWidget* aParent, const QString& aName, const QString& aCaption,
                                const QRect& aGeometry) {
    TRestActionButton* key =
        NewActionKey(aParent, aName, aCaption, Palette::kConfirm, DosisFont(17, true));
    key->SetDesignCheckbox(true);
    key->setGeometry(aGeometry);
    return key;
}
