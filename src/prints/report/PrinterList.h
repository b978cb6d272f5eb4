#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The system's printers with the one currently selected. The settings keep the
// printers by their index in this list ("BillsPrinterIndex", ...); a print whose
// printer name is empty goes to the selected printer.
class TPrinterList {
public:
    // The system's printers, then the receipt printers of the setting "EscPosPrinters".
    QStringList Printers() const;
    // The selected printer's index; at first the system default printer's, -1 when
    // the system has no printer.
    int PrinterIndex() const;
    // Throws ReportError for an index outside the list.
    void SetPrinterIndex(int aIndex);
    QString PrinterName() const; // empty when the system has no printer

    // Where the names and the default printer come from (the system's, by default).
    void SetSource(std::function<QStringList()> aNames, std::function<QString()> aDefault);

private:
    std::function<QStringList()> fNames;
    std::function<QString()> fDefault;
    // Kept by name: a printer added or removed meanwhile does not move the choice.
    std::optional<QString> fSelected;
};

// The one list; its first use makes the settings' printer indexes default to its
// selected printer.
TPrinterList& GetPrinterList();

// Selects the printer of the setting "BillsPrinterIndex"; a failure is logged and
// leaves the selection as it was.
void SelectBillsPrinter();

// The printer a print goes to: the given name, or the selected printer when it is empty.
QString PrinterOrSelected(const QString& aPrinterName);
