#include "signin/rfid/RFIDLoginForm.h"

#include "api/ClientAPI.h"
#include "core/Log.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// A login by code alone: the server finds the code's owner.
constexpr int kUserByCode = 0;
constexpr int kTitleSize = 24;
constexpr int kCloseKeyHeight = 54;

} // namespace

TRFIDLoginFrom::TRFIDLoginFrom(QWidget* aParent) : QDialog(aParent) {
    setWindowTitle(QStringLiteral("Přihlášení pomocí čipu"));
    resize(520, 260);

    LabelNadpis = new QLabel(QStringLiteral("Načtěte Váš čip..."), this);
    LabelNadpis->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont title = LabelNadpis->font();
    title.setPointSize(kTitleSize);
    LabelNadpis->setFont(title);

    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);

    // A touch screen has no Escape: the key leaves the window with the same user signed in.
    ButtonClose = new TRestActionButton(this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setText(QStringLiteral("Zavřít"));
    ButtonClose->SetBackColor(Palette::kClose);
    ButtonClose->SetFontColor(Qt::white);
    ButtonClose->setFixedHeight(kCloseKeyHeight);
    // The reader types into the window, never into the key.
    ButtonClose->setFocusPolicy(Qt::NoFocus);
    connect(ButtonClose, &QAbstractButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelNadpis);
    layout->addWidget(Label1, 1);
    layout->addWidget(ButtonClose);
}

void TRFIDLoginFrom::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    Label1->clear();
}

void TRFIDLoginFrom::keyPressEvent(QKeyEvent* aEvent) {
    const int key = aEvent->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        SignIn();
        return;
    }
    // A reader types the code's characters; keys without a character (modifiers, Escape)
    // add nothing and keep their usual meaning.
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis)
        Label1->setText(Label1->text() + QChar(key));
    else
        QDialog::keyPressEvent(aEvent);
}

void TRFIDLoginFrom::SignIn() {
    const QString code = Label1->text();
    Label1->setText(QStringLiteral("Načítám uživatele"));
    Label1->repaint();
    const bool signedIn = !code.isEmpty() && ClientAPI().LoginUser(kUserByCode, code, false);
    Label1->clear();
    if (!signedIn) {
        Log(QStringLiteral("Čip nebyl přijat"));
        return;
    }
    RefreshLogedUser();
    accept();
}

int ShowChipLogin(TRFIDLoginFrom& aWindow, QWidget* aParent) {
    aWindow.setParent(aParent, aWindow.windowFlags());
    return MessageBox::ShowModal(aWindow);
}
