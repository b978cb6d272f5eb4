/*
 * Builds the dialog that registers a refused terminal with the server. The caller fills the boxes
 * through SetAccess and SetDeviceID before showing it. The user types the API login and
 * application key, reads or copies the device identification, and presses "Připojit zařízení".
 * ButtonOveritClick puts the typed pair into the shared API access and asks the server to register
 * the device. Only on success does it store the pair in the registry and close with accept; a
 * refusal keeps the dialog open for another try.
 */
#include "signin/device/DeviceView.h"

#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "core/Registry.h"
#include "core/SupportLibrary.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>

namespace {

// Copies the label's own font, turns on underline and sets it back, so the label keeps its
// inherited family and size.
QLabel* Underlined(const QString& aText, QWidget* aParent) {
    auto* label = new QLabel(aText, aParent);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    return label;
}

} // namespace

TFormDeviceView::TFormDeviceView(QWidget* aParent) : QDialog(aParent) {
    setWindowTitle(QStringLiteral("Identifikace zařízení"));

    LabelNotice = new QLabel(QStringLiteral("Vaše zařízení není oprávněno k připojení, k získání "
                                            "přístupu je nutné zařízení přidat k Vašemu účtu."),
                             this);
    LabelNotice->setWordWrap(true);
    EditLogin = new QLineEdit(this);
    EditAppKey = new QLineEdit(this);
    EditAppKey->setEchoMode(QLineEdit::Password);
    CheckShowKey = new QCheckBox(QStringLiteral("Zobrazit klíč"), this);
    MemoDeviceID = new QPlainTextEdit(this);
    MemoDeviceID->setReadOnly(true);
    MemoDeviceID->setMaximumHeight(60);
    LabelHelp = Underlined(QStringLiteral("Jak získám přístup do aplikace?"), this);
    LabelCopy = Underlined(QStringLiteral("Zkopírovat"), this);
    LabelCopy->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the dialog's eventFilter catches the release on this label
    // and runs CopyClick.
    LabelCopy->installEventFilter(this);
    ButtonOverit = new QPushButton(QStringLiteral("Připojit zařízení"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Ukončit"), this);
    // As the default button, it is pressed by Enter in either box.
    ButtonOverit->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(LabelNotice, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Vaše uživatelské jméno :"), this), 1, 0);
    layout->addWidget(EditLogin, 1, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Aplikační klíč :"), this), 2, 0);
    layout->addWidget(EditAppKey, 2, 1);
    layout->addWidget(CheckShowKey, 2, 2);
    layout->addWidget(new QLabel(QStringLiteral("Identifikace Vašeho zařízení :"), this), 3, 0);
    layout->addWidget(MemoDeviceID, 3, 1, 1, 2);
    layout->addWidget(LabelHelp, 4, 1);
    layout->addWidget(LabelCopy, 4, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonOverit);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons, 5, 0, 1, 3);

    connect(CheckShowKey, &QCheckBox::toggled, this, [this](bool aShow) {
        EditAppKey->setEchoMode(aShow ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(ButtonOverit, &QPushButton::clicked, this, &TFormDeviceView::ButtonOveritClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Leaves the login and key untouched. Unchecking the box fires its toggled handler, which puts the
// key back to password echo.
void TFormDeviceView::ClearForm() {
    MemoDeviceID->clear();
    CheckShowKey->setChecked(false);
}

void TFormDeviceView::SetAccess(const QString& aLogin, const QString& aKey) {
    EditLogin->setText(aLogin);
    EditAppKey->setText(aKey);
}

void TFormDeviceView::SetDeviceID(const QString& aDeviceID) {
    MemoDeviceID->setPlainText(aDeviceID);
}

bool TFormDeviceView::eventFilter(QObject* aWatched, QEvent* aEvent) {
    // Returning true stops the release at the label; every other event and object goes to the base
    // filter.
    if (aWatched == LabelCopy && aEvent->type() == QEvent::MouseButtonRelease) {
        CopyClick();
        return true;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TFormDeviceView::ButtonOveritClick() {
    // The shared access is set before RegisterDevice runs and is not rolled back when it fails.
    // Only a successful registration writes the pair to the registry under "ApiLogin" and
    // "ApiKey".
    GetApiAccess() = {EditLogin->text(), EditAppKey->text()};
    if (!ClientAPI().RegisterDevice(false)) {
        Chyba(QStringLiteral("Vaše zařízení není oprávněno k připojení do systému"));
        return;
    }
    SaveRegistry(QStringLiteral("ApiLogin"), GetApiAccess().Login);
    SaveRegistry(QStringLiteral("ApiKey"), GetApiAccess().Key);
    Zprava(QStringLiteral("Vaše zařízení je připojeno. Gratulujeme!"));
    accept();
}

void TFormDeviceView::CopyClick() {
    QApplication::clipboard()->setText(MemoDeviceID->toPlainText());
    Zprava(QStringLiteral("Nyní obsah schránky vložte do aplikace"));
}
