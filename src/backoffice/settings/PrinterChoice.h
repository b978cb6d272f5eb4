#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

class TRestActionButton;

// A printer chooser for a finger: one key per printer, a key that opens the system's
// set-up dialog for a system printer, and "Vybrat" / "Zrušit". Cancelling changes nothing.
class TFormPrinterChoice : public QDialog {
    Q_OBJECT
public:
    explicit TFormPrinterChoice(QWidget* aParent = nullptr);

    // The system printers first (their index is the print layer's), then the folder
    // printers the settings name.
    void SetPrinters(const QStringList& aPrinters, int aSelected);
    int SelectedIndex() const { return fSelected; }
    QString SelectedName() const { return fPrinters.value(fSelected); }
    void Select(int aIndex);
    // The system's printer set-up dialog for the chosen system printer; a printer chosen
    // there becomes the choice when the dialog is confirmed.
    void ButtonSetupClick();

    const std::vector<TRestActionButton*>& PrinterButtons() const { return fButtons; }
    TRestActionButton* ButtonSetup;
    TRestActionButton* ButtonOK;
    TRestActionButton* ButtonCancel;

private:
    QWidget* fList;
    QStringList fPrinters;
    std::vector<TRestActionButton*> fButtons;
    int fSelected = -1;
};

// Whether a printer name is a folder the prints are written to, not a system printer.
bool IsFolderPrinter(const QString& aName);
