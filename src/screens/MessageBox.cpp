/*
 * Routes every message box and modal dialog through two function-local seams, an Answerer and a
 * ModalRunner. When a seam is set it answers in place of the real widget; otherwise the box or
 * dialog runs modally with exec. CreateBox builds the styled box with Czech captions, and
 * Information, Error and Confirm each build a Request for Show. BindSupportLibrary sends the
 * support library's messages through these same boxes, so the seams catch those messages too.
 */
#include "screens/MessageBox.h"

#include "core/SupportLibrary.h"
#include "screens/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace MessageBox {
namespace {

Answerer& answerer() {
    // A function-local static exists by its first use, whatever the order of static
    // initialisation; it stays empty until SetAnswerer.
    static Answerer instance;
    return instance;
}

ModalRunner& modalRunner() {
    static ModalRunner instance;
    return instance;
}

} // namespace

// Any button not listed gets "OK"; Abort and Cancel share one caption.
QString CzechCaption(QMessageBox::StandardButton aButton) {
    switch (aButton) {
    case QMessageBox::Yes:
    case QMessageBox::YesToAll:
        return QStringLiteral("Ano");
    case QMessageBox::No:
    case QMessageBox::NoToAll:
        return QStringLiteral("Ne");
    case QMessageBox::Abort:
    case QMessageBox::Cancel:
        return QStringLiteral("Zrušit");
    case QMessageBox::Retry:
        return QStringLiteral("Opakovat");
    case QMessageBox::Ignore:
        return QStringLiteral("Ignorovat");
    case QMessageBox::Close:
        return QStringLiteral("Zavřít");
    default:
        return QStringLiteral("OK");
    }
}

std::unique_ptr<QMessageBox> CreateBox(QWidget* aParent, const Request& aRequest) {
    // The title is always the application's display name.
    auto box = std::make_unique<QMessageBox>(aRequest.icon, QApplication::applicationDisplayName(),
                                             aRequest.text, aRequest.buttons, aParent);
    // The terminal's colours and fonts, and keys a finger can hit.
    box->setStyleSheet(
        Palette::Css(
            QStringLiteral("QMessageBox{background:{window}}"
                           "QLabel{color:white;font-family:Dosis;font-size:19px}"
                           "QPushButton{background:{key};color:white;border:none;font-family:Dosis;"
                           "font-size:18px;min-height:%1px;min-width:120px;padding:0 16px}"
                           "QPushButton:pressed{background:#1F6FA3}"))
            .arg(kButtonHeight));
    // The captions are set after construction, chosen by each button's standard role.
    for (QAbstractButton* button : box->buttons())
        button->setText(CzechCaption(box->standardButton(button)));
    return box;
}

QMessageBox::StandardButton Show(QWidget* aParent, const Request& aRequest) {
    // An empty std::function tests false, so setting an empty answerer brings back the real box.
    if (answerer())
        return answerer()(aRequest);
    const std::unique_ptr<QMessageBox> box = CreateBox(aParent, aRequest);
    // With standard buttons, exec returns the value of the button clicked, hence the cast.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

QMessageBox::StandardButton Information(QWidget* aParent, const QString& aText) {
    return Show(aParent, {QMessageBox::Information, aText, QMessageBox::Ok});
}

QMessageBox::StandardButton Error(QWidget* aParent, const QString& aText) {
    return Show(aParent, {QMessageBox::Critical, aText, QMessageBox::Ok});
}

QMessageBox::StandardButton Confirm(QWidget* aParent, const QString& aText,
                                    QMessageBox::StandardButtons aButtons) {
    return Show(aParent, {QMessageBox::Question, aText, aButtons});
}

int ShowModal(QDialog& aDialog) {
    if (modalRunner())
        return modalRunner()(aDialog);
    // Without a window manager (a kiosk session) nothing stacks a dialog over the window it
    // belongs to: it raises itself once it is shown.
    QTimer::singleShot(0, &aDialog, [&aDialog] {
        aDialog.raise();
        aDialog.activateWindow();
    });
    return aDialog.exec();
}

void SetAnswerer(Answerer aAnswerer) {
    answerer() = std::move(aAnswerer);
}

void SetModalRunner(ModalRunner aRunner) {
    modalRunner() = std::move(aRunner);
}

void BindSupportLibrary() {
    // Errors get the critical box and every other kind gets the information box, each over the
    // window that is active at that moment.
    SetMessageSink([](MessageKind aKind, const QString& aText) {
        if (aKind == MessageKind::Error)
            Error(QApplication::activeWindow(), aText);
        else
            Information(QApplication::activeWindow(), aText);
    });
}

} // namespace MessageBox
