#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Receipt printers reached without a system driver: "escpos:tcp://HOST:PORT" (port 9100
// when none is given) or "escpos:" followed by a device file such as /dev/usb/lp0.
struct TEscPosAddress {
    QString Host; // empty for a device file
    quint16 Port = 9100;
    QString Device; // the device file's absolute path
};

inline constexpr QStringView kEscPosPrefix = u"escpos:";
inline constexpr int kEscPosDefaultDots = 576;

bool IsEscPosPrinter(const QString& aPrinterName);
// Throws ReportError for a name that starts like one but cannot be used.
TEscPosAddress ParseEscPosAddress(const QString& aPrinterName);

// The setting "EscPosPrinters": names separated by ";", each optionally followed by "=DOTS"
// (the printer's width in dots, 384 or 576; 576 when not given).
struct TEscPosPrinterSetting {
    QString Name;
    int Dots = kEscPosDefaultDots;
};
std::vector<TEscPosPrinterSetting> ParseEscPosPrinters(const QString& aSetting);
// Why a setting typed by a manager cannot be stored (every entry a usable address, a width
// a whole number of 8 to 4096 dots); empty when it can.
QString EscPosPrintersError(const QString& aSetting);
std::vector<TEscPosPrinterSetting> EscPosPrinters(); // read from the settings
// The width of the named printer in dots from the settings.
int EscPosDots(const QString& aPrinterName);
