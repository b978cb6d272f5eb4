#include "screens/MessageBox.h"

#include "core/SupportLibrary.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace MessageBox {
namespace {

Answerer& answerer() {
    static Answerer instance;
    return instance;
}

ModalRunner& modalRunner() {
    static ModalRunner instance;
    return instance;
}

} // namespace

QMessageBox::StandardButton Show(QWidget* aParent, const Request& aRequest) {
    if (answerer())
        return answerer()(aRequest);
    QMessageBox box(aRequest.icon, QApplication::applicationDisplayName(), aRequest.text,
                    aRequest.buttons, aParent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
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
    SetMessageSink([](MessageKind aKind, const QString& aText) {
        if (aKind == MessageKind::Error)
            Error(QApplication::activeWindow(), aText);
        else
            Information(QApplication::activeWindow(), aText);
    });
}

} // namespace MessageBox
