/*
 * Keeps a user record and the sign-in window's name label and picture in step. The constructor,
 * ClearData and Assign all end in UpdateInSystem, which writes the name, shows the picture only
 * for an existing user and picks the manager or user icon.
 */
#include "signin/login/DataUserInForm.h"

#include "signin/users/UserIcons.h"

#include <QLabel>

TDataUserInForm::TDataUserInForm(QLabel& aLabel, QLabel& aImage) : fLabel(aLabel), fImage(aImage) {
    UpdateInSystem();
}

void TDataUserInForm::ClearData() {
    TDataUser::ClearData();
    UpdateInSystem();
}

void TDataUserInForm::Assign(const TData* aData) {
    TDataUser::Assign(aData);
    UpdateInSystem();
}

void TDataUserInForm::UpdateInSystem() {
    fLabel.setText(Name);
    fLabel.adjustSize(); // a longer name would be cut at the previous one's width
    fImage.setVisible(Exists);
    // The icon is drawn at the picture's current width, at least 1 wide.
    const int size = std::max(fImage.width(), 1);
    fImage.setPixmap(IsManager ? ManagerIcon(size) : UserIcon(size));
}
