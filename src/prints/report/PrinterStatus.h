#pragma once

#include <QString>
#include <QStringList>

// Bits of the printer status word the ticket printing reads; the values are
// those of the spooler the terminal was first written for.
enum TPrinterStatusBit : int {
    psPaused = 0x1,
    psError = 0x2,
    psPaperJam = 0x8,
    psPaperOut = 0x10,
    psOffline = 0x80,
    psPrinting = 0x400,
    psOutputBinFull = 0x800,
    psNotAvailable = 0x1000,
    psTonerLow = 0x20000,
    psNoToner = 0x40000,
    psDoorOpen = 0x400000,
};

// The status word of a CUPS queue from its printer-state (3 idle,
// 4 processing, 5 stopped), printer-state-reasons and whether it accepts
// jobs. The error bit is set whenever the printer cannot print.
int PrinterStatusFromCups(int printerState, const QStringList& reasons, bool acceptingJobs);

// The status word of the named printer: 0 for a "file:" printer; for a system
// printer asked of the local CUPS scheduler (a queue it does not know is not
// available and in error). Throws ReportError when the scheduler cannot be
// asked.
int ReadPrinterStatus(const QString& printerName);
