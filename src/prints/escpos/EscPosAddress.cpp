/*
 * Parses and checks the names of receipt printers: a single name into either a TCP host and port
 * or a device path, and the EscPosPrinters setting into names with widths. ParseEscPosPrinters
 * quietly drops entries it cannot use, while EscPosPrintersError walks the same split and names
 * the first bad entry. EscPosDots reads the setting anew on every call, so a changed setting takes
 * effect without a restart.
 */
#include "prints/escpos/EscPosAddress.h"

#include "core/LocalSettings.h"
#include "prints/report/ReportError.h"

#include <QDir>
#include <QUrl>

bool IsEscPosPrinter(const QString& aPrinterName) {
    // The prefix is matched without regard to case, so "ESCPOS:" counts as well.
    return aPrinterName.startsWith(kEscPosPrefix, Qt::CaseInsensitive);
}

TEscPosAddress ParseEscPosAddress(const QString& aPrinterName) {
    // Every refusal names the printer and the reason together in one ReportError.
    const auto refuse = [&](const QString& aWhy) {
        return ReportError(
            QStringLiteral("Tiskárnu \"%1\" nelze použít: %2").arg(aPrinterName, aWhy));
    };
    if (!IsEscPosPrinter(aPrinterName))
        throw refuse(QStringLiteral("není to tiskárna ESC/POS"));
    const QString rest = aPrinterName.mid(kEscPosPrefix.size()).trimmed();
    TEscPosAddress address;
    if (rest.startsWith(u"tcp://", Qt::CaseInsensitive)) {
        // StrictMode rejects malformed URLs. User info, a path other than "/", a query or a
        // fragment are refused too, so only a host and a port may be given.
        const QUrl url(rest, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() ||
            !(url.path().isEmpty() || url.path() == u"/") || url.hasQuery() || url.hasFragment())
            throw refuse(QStringLiteral("očekávám escpos:tcp://ADRESA:PORT"));
        const int port = url.port(9100);
        // The range check keeps the later cast to quint16 exact.
        if (port < 1 || port > 65535)
            throw refuse(QStringLiteral("port musí být 1 až 65535"));
        address.Host = url.host();
        address.Port = static_cast<quint16>(port);
        return address;
    }
    // A device has to be an absolute path already in clean form, so "/dev//lp0" or "/dev/../x" is
    // refused, and so is the bare root.
    if (!rest.startsWith(u'/') || QDir::cleanPath(rest) != rest || rest == u"/")
        throw refuse(QStringLiteral("očekávám escpos:tcp://ADRESA:PORT nebo escpos:/dev/..."));
    address.Device = rest;
    return address;
}

std::vector<TEscPosPrinterSetting> ParseEscPosPrinters(const QString& aSetting) {
    std::vector<TEscPosPrinterSetting> printers;
    for (const QString& entry : aSetting.split(u';', Qt::SkipEmptyParts)) {
        TEscPosPrinterSetting printer;
        printer.Name = entry.trimmed();
        // The width follows the last "=", which neither kind of address contains.
        const qsizetype equals = printer.Name.lastIndexOf(u'=');
        // Requiring equals > 0 skips a leading "=", which leaves the whole entry as the name; that
        // entry is then dropped because it does not start with the prefix.
        if (equals > 0) {
            bool number = false;
            const int dots = printer.Name.mid(equals + 1).trimmed().toInt(&number);
            printer.Name = printer.Name.left(equals).trimmed();
            // Widths are rounded down to whole bytes, so 580 becomes 576. A width that is out of
            // range or not a number keeps the default, but "=..." is still cut from the name.
            if (number && dots >= 8 && dots <= 4096)
                printer.Dots = dots - dots % 8;
        }
        // Entries that are not escpos: names are dropped without any message.
        if (IsEscPosPrinter(printer.Name))
            printers.push_back(printer);
    }
    return printers;
}

QString EscPosPrintersError(const QString& aSetting) {
    for (const QString& entry : aSetting.split(u';', Qt::SkipEmptyParts)) {
        QString name = entry.trimmed();
        if (name.isEmpty())
            continue;
        const qsizetype equals = name.lastIndexOf(u'=');
        if (equals > 0) {
            bool number = false;
            const int dots = name.mid(equals + 1).trimmed().toInt(&number);
            name = name.left(equals).trimmed();
            // Here a bad width is an error, whereas ParseEscPosPrinters would fall back to the
            // default.
            if (!number || dots < 8 || dots > 4096)
                return QStringLiteral("Šířka tiskárny \"%1\" musí být počet bodů 8 až 4096 "
                                      "(384 pro papír 58 mm, 576 pro 80 mm)")
                    .arg(name);
        }
        try {
            // Only the exception matters here; the parsed address is thrown away.
            ParseEscPosAddress(name);
        } catch (const ReportError& error) {
            return error.message();
        }
    }
    return QString();
}

std::vector<TEscPosPrinterSetting> EscPosPrinters() {
    return ParseEscPosPrinters(GetLocalSetingText(QStringLiteral("EscPosPrinters")));
}

// Names are compared exactly, including case, against the trimmed names in the setting; an unknown
// printer gets kEscPosDefaultDots.
int EscPosDots(const QString& aPrinterName) {
    for (const TEscPosPrinterSetting& printer : EscPosPrinters())
        if (printer.Name == aPrinterName)
            return printer.Dots;
    return kEscPosDefaultDots;
}
