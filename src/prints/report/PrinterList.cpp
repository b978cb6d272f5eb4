/*
 * Keeps the printer choice by name over a list that is rebuilt on every call. The list holds the
 * names from the source, the system's or the one given to SetSource, followed by the receipt
 * printers. Indexes are therefore computed afresh each time and follow the current list.
 * GetPrinterList installs its PrinterIndex, once, as the source of the settings' current printer
 * index.
 */
#include "prints/report/PrinterList.h"

#include "core/Errors.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "prints/escpos/EscPosAddress.h"
#include "prints/report/ReportError.h"

#include <QPrinterInfo>

QStringList TPrinterList::Printers() const {
    QStringList printers = fNames ? fNames() : QPrinterInfo::availablePrinterNames();
    // After the system's, so that the stored indexes of system printers stay.
    for (const TEscPosPrinterSetting& printer : EscPosPrinters())
        if (!printers.contains(printer.Name))
            printers << printer.Name;
    return printers;
}

int TPrinterList::PrinterIndex() const {
    const QStringList printers = Printers();
    // If the selected printer is no longer listed, the default is used, but fSelected is kept, so
    // the choice returns when that printer reappears.
    if (fSelected) {
        const qsizetype index = printers.indexOf(*fSelected);
        if (index >= 0)
            return int(index);
    }
    const QString systemDefault = fDefault ? fDefault() : QPrinterInfo::defaultPrinterName();
    const qsizetype index = printers.indexOf(systemDefault);
    if (index >= 0)
        return int(index);
    return printers.isEmpty() ? -1 : 0;
}

void TPrinterList::SetPrinterIndex(int aIndex) {
    const QStringList printers = Printers();
    if (aIndex < 0 || aIndex >= printers.size())
        throw ReportError(QStringLiteral("Tiskárna s indexem %1 v systému není (tiskáren: %2)")
                              .arg(aIndex)
                              .arg(printers.size()));
    // The name is stored, not the index.
    fSelected = printers[aIndex];
}

QString TPrinterList::PrinterName() const {
    const int index = PrinterIndex();
    // Printers is built a second time here, and value gives an empty string for an index the new
    // list lacks.
    return index < 0 ? QString() : Printers().value(index);
}

void TPrinterList::SetSource(std::function<QStringList()> aNames,
                             std::function<QString()> aDefault) {
    fNames = std::move(aNames);
    fDefault = std::move(aDefault);
    // The selection is cleared, so under a new source the default printer applies again.
    fSelected.reset();
}

TPrinterList& GetPrinterList() {
    static TPrinterList instance;
    // The static initialiser runs the installation exactly once; the lambda refers to the static
    // instance, which outlives every call.
    static const bool indexSourceInstalled = [] {
        SetCurrentPrinterIndexSource([] { return instance.PrinterIndex(); });
        return true;
    }();
    Q_UNUSED(indexSourceInstalled);
    return instance;
}

void SelectBillsPrinter() {
    // An exception from reading the setting or from SetPrinterIndex is logged. Because the throw
    // comes before the assignment, the selection stays unchanged.
    try {
        TPrinterList& printers = GetPrinterList();
        printers.SetPrinterIndex(GetLocalSetingInt(QStringLiteral("BillsPrinterIndex")));
    } catch (const std::exception& error) {
        Log(QStringLiteral("Nepodařilo se vybrat tiskárnu účtů: ") + ErrorMessage(error));
    }
}

QString PrinterOrSelected(const QString& aPrinterName) {
    return aPrinterName.isEmpty() ? GetPrinterList().PrinterName() : aPrinterName;
}
