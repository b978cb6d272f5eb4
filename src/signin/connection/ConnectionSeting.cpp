/*
 * A dialog where the server's address and port are typed by hand and checked by opening a
 * connection. Only a successful check saves them to the local settings, clears the stored server
 * id, reports the address to the main window's status bar and accepts. The search button ends the
 * dialog with a result of its own, and the cancel button rejects it. Each time the dialog is
 * shown, the port field is refilled from the client API.
 */
#include "signin/connection/ConnectionSeting.h"

#include "api/ClientAPI.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/NumberText.h"
#include "core/SupportLibrary.h"
#include "signin/SignInHooks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>

namespace {

// Shared by a failed open and by any exception raised during the check.
const QString kWrongAddress = QStringLiteral("Adresa není správná, aplikaci není možné připojit");

} // namespace

TFormConnectionSeting::TFormConnectionSeting(QWidget* aParent) : QDialog(aParent) {
    setWindowTitle(QStringLiteral("Přihlášení"));

    Label1 = new QLabel(QStringLiteral("Adresa serveru :"), this);
    EditHostName = new QLineEdit(this);
    Label2 = new QLabel(QStringLiteral("Port :"), this);
    EditPort = new QLineEdit(this);
    EditPort->setProperty("numericKeyboard", true);
    // Allows digits only, and also an empty field; the empty field is caught when the user
    // confirms.
    EditPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditPort));
    LabelSearch = new QLabel(this);
    LabelSearch->hide();
    ButtonConnect = new QPushButton(QStringLiteral("Ověřit adresu"), this);
    ButtonCancel = new QPushButton(QStringLiteral("Zavřít aplikaci"), this);
    ButtonSearch = new QPushButton(QStringLiteral("Hledat server"), this);
    // Enter in either field runs the address check.
    ButtonConnect->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(EditHostName, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(EditPort, 1, 1);
    layout->addWidget(LabelSearch, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonSearch);
    buttons->addWidget(ButtonConnect);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(ButtonConnect, &QPushButton::clicked, this, &TFormConnectionSeting::ButtonConnectClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // kSearchAsked lets the caller tell a search request apart from accept and reject.
    connect(ButtonSearch, &QPushButton::clicked, this, [this] { done(kSearchAsked); });
}

void TFormConnectionSeting::ClearForm() {
    EditHostName->clear();
    EditPort->clear();
    // The manual-mode flag is reset; the port is filled again at the next show.
    fModeManually = false;
}

void TFormConnectionSeting::SetModeManually() {
    fModeManually = true;
    for (QWidget* field : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(EditHostName),
                           static_cast<QWidget*>(Label2), static_cast<QWidget*>(EditPort)})
        field->show();
    LabelSearch->hide();
    ButtonConnect->setText(QStringLiteral("Ověřit adresu"));
}

void TFormConnectionSeting::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    // Runs on every show, so the port that was cleared by ClearForm comes back from the client
    // API, while the address stays as it is.
    EditPort->setText(QString::number(ClientAPI().GetPort()));
    EditHostName->setFocus();
}

void TFormConnectionSeting::ButtonConnectClick() {
    // The address is trimmed; the port needs no trimming because its validator admits digits only.
    const QString address = EditHostName->text().trimmed();
    const QString portText = EditPort->text();
    if (address.isEmpty()) {
        Chyba(QStringLiteral("Není zadána adresa serveru"));
        return;
    }
    if (portText.isEmpty()) {
        Chyba(QStringLiteral("Není zadán port"));
        return;
    }
    Log(QStringLiteral("Zadána ručně adresa serverové aplikace ") + address + u':' + portText);
    try {
        // Any exception from the conversion or the client calls is logged in the catch below and
        // shown as the wrong-address error.
        const int port = StrToInt(portText);
        // The client API takes the typed address before Open so the check uses it; on failure it
        // keeps that address, while the local settings are left unchanged.
        ClientAPI().SetServerIP(address);
        ClientAPI().SetPort(port);
        if (!ClientAPI().Open()) {
            Log(QStringLiteral("Ručně zadaná adresa serverové aplikace není správná!"));
            Chyba(kWrongAddress);
            return;
        }
        ClientAPI().Close(); // every request opens its own connection
        Log(QStringLiteral("Ručně zadaná adresa serverové aplikace je správná"));
        SignInHooks::MainWindowStatus(QStringLiteral("Jste připojen k \"") + address + u':' +
                                      QString::number(port) + u'"');
        // Written only after a successful open, so a wrong address is never saved.
        SetLocalSeting(QStringLiteral("Server"), address);
        SetLocalSeting(QStringLiteral("Port"), port);
        // The user chose this server: it becomes the till's own once it registers there.
        SetLocalSeting(QStringLiteral("ServerId"), QString());
        Zprava(QStringLiteral("Připojení k serveru bylo úspěšné, nyní můžete pokračovat"));
        accept();
    } catch (const std::exception& error) {
        Log(error);
        Chyba(kWrongAddress);
    }
}
