#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

// Every message box and modal dialog of the terminal goes through here, so that
// tests answer them instead of a person.
namespace MessageBox {

struct Request {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

using Answerer = std::function<QMessageBox::StandardButton(const Request&)>;
using ModalRunner = std::function<int(QDialog&)>;

// Buttons at least this high: a finger on a touch screen hits them.
constexpr int kButtonHeight = 54;

// The box as the terminal shows it: Czech captions, its colours, fonts and key sizes.
std::unique_ptr<QMessageBox> CreateBox(QWidget* aParent, const Request& aRequest);

// Shows the box modally (or asks the test's answerer) and returns the button chosen.
QMessageBox::StandardButton Show(QWidget* aParent, const Request& aRequest);
QMessageBox::StandardButton Information(QWidget* aParent, const QString& aText);
QMessageBox::StandardButton Error(QWidget* aParent, const QString& aText);
QMessageBox::StandardButton Confirm(QWidget* aParent, const QString& aText,
                                    QMessageBox::StandardButtons aButtons);

// Runs a dialog modally (exec) or hands it to the test's runner; returns its result.
int ShowModal(QDialog& aDialog);

// Test seams; an empty function restores the real boxes.
void SetAnswerer(Answerer aAnswerer);
void SetModalRunner(ModalRunner aRunner);

// Binds the support library's Chyba and Zprava to these boxes.
void BindSupportLibrary();

} // namespace MessageBox
