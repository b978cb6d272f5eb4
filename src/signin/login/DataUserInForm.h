#pragma once

#include "records/DataUser.h"

class QLabel;

// The user picked in the sign-in window; every change shows itself in the window's label
// and picture.
class TDataUserInForm : public TDataUser {
public:
    TDataUserInForm(QLabel& aLabel, QLabel& aImage);

    void ClearData() override;
    void Assign(const TData* aData) override;
    using TDataUser::Assign;

    // Shows the user in the window's label and picture.
    void UpdateInSystem();

private:
    QLabel& fLabel;
    QLabel& fImage;
};
