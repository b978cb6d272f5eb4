#include "prints/escpos/EscPosPrinter.h"

#include "prints/escpos/EscPosAddress.h"
#include "prints/escpos/EscPosCommands.h"
#include "prints/queue/PrinterNotReady.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>

namespace {

void WriteAll(QTcpSocket& aSocket, const QByteArray& aBytes, const QDeadlineTimer& aDeadline,
              const QString& aPrinter) {
    aSocket.write(aBytes);
    while (aSocket.bytesToWrite() > 0) {
        if (aDeadline.hasExpired() || !aSocket.waitForBytesWritten(int(aDeadline.remainingTime())))
            throw ReportError(QStringLiteral("Tiskárna \"%1\" nepřijímá data: %2")
                                  .arg(aPrinter, aSocket.errorString()));
    }
}

quint8 AskStatus(QTcpSocket& aSocket, int aKind, int aTimeoutMs, const QString& aPrinter) {
    const QDeadlineTimer deadline(aTimeoutMs);
    WriteAll(aSocket, EscPos::StatusQuery(aKind), deadline, aPrinter);
    while (aSocket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !aSocket.waitForReadyRead(int(deadline.remainingTime())))
            throw ReportError(
                QStringLiteral("Tiskárna \"%1\" neodpovídá na dotaz na stav").arg(aPrinter));
    }
    char byte = 0;
    aSocket.getChar(&byte);
    return static_cast<quint8>(byte);
}

void PrintOverTcp(const TEscPosAddress& aAddress, const QByteArray& aBytes, const QString& aPrinter,
                  int aTimeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(aAddress.Host, aAddress.Port);
    if (!socket.waitForConnected(aTimeoutMs))
        throw ReportError(QStringLiteral("Tiskárna \"%1\" není dostupná: %2")
                              .arg(aPrinter, socket.errorString()));
    const quint8 printer = AskStatus(socket, 1, aTimeoutMs, aPrinter);
    const quint8 offline = AskStatus(socket, 2, aTimeoutMs, aPrinter);
    const quint8 paper = AskStatus(socket, 4, aTimeoutMs, aPrinter);
    const EscPos::TStatus status = EscPos::ParseStatus(printer, offline, paper);
    if (!status.Ready())
        throw PrinterNotReady(
            QStringLiteral("Tiskárna \"%1\" nemůže tisknout: %2").arg(aPrinter, status.Text()));
    // The whole document within the time a printer needs for a long receipt.
    WriteAll(socket, aBytes, QDeadlineTimer(std::max(aTimeoutMs, 1) * 4), aPrinter);
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(aTimeoutMs);
}

void PrintToDevice(const TEscPosAddress& aAddress, const QByteArray& aBytes,
                   const QString& aPrinter) {
    QFile device(aAddress.Device);
    if (!device.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw ReportError(QStringLiteral("Tiskárnu \"%1\" nelze otevřít: %2")
                              .arg(aPrinter, device.errorString()));
    if (device.write(aBytes) != aBytes.size())
        throw ReportError(QStringLiteral("Zápis na tiskárnu \"%1\" selhal: %2")
                              .arg(aPrinter, device.errorString()));
}

} // namespace

QByteArray EscPosDocument(const TPreparedDocument& aDocument, int aDots, bool aOpenDrawer) {
    QByteArray bytes = EscPos::Initialize();
    if (!aDocument.IsEmpty()) {
        bytes += EscPos::Raster(EscPos::RenderForDots(aDocument, aDots));
        bytes += EscPos::Cut();
    }
    if (aOpenDrawer)
        bytes += EscPos::OpenDrawer();
    return bytes;
}

void PrintOnEscPos(const TPreparedDocument& aDocument, const QString& aPrinterName, int aDots,
                   bool aOpenDrawer, int aTimeoutMs) {
    const TEscPosAddress address = ParseEscPosAddress(aPrinterName);
    const QByteArray bytes = EscPosDocument(aDocument, aDots, aOpenDrawer);
    if (address.Device.isEmpty())
        PrintOverTcp(address, bytes, aPrinterName, aTimeoutMs);
    else
        PrintToDevice(address, bytes, aPrinterName);
}
