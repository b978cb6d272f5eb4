/*
 * Delivers ESC/POS bytes to a receipt printer. PrintOnEscPos parses the printer's name and builds
 * the bytes with EscPosDocument. It then sends them either over TCP, where three status answers
 * are checked before anything prints, or to a device file, which is simply written. Every network
 * wait is bounded by a QDeadlineTimer or a timeout, and every failure is thrown rather than
 * returned.
 */
#include "prints/escpos/EscPosPrinter.h"

#include "prints/escpos/EscPosAddress.h"
#include "prints/escpos/EscPosCommands.h"
#include "prints/queue/PrinterNotReady.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpSocket>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The waiter reads this in a box: the usual reasons in Czech, Qt's own text otherwise.
QString SocketReason(const QTcpSocket& aSocket) {
    switch (aSocket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("spojení odmítnuto");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("tiskárna spojení ukončila");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("adresa nenalezena");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("neodpovídá");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("chyba sítě");
    default:
        return aSocket.errorString();
    }
}

void WriteAll(QTcpSocket& aSocket, const QByteArray& aBytes, const QDeadlineTimer& aDeadline,
              const QString& aPrinter) {
    // write only queues the bytes, so the loop waits until the socket has sent them all or the
    // deadline passes.
    aSocket.write(aBytes);
    while (aSocket.bytesToWrite() > 0) {
        // The expiry check comes first, so a deadline that has already passed throws at once
        // instead of starting another wait.
        if (aDeadline.hasExpired() || !aSocket.waitForBytesWritten(int(aDeadline.remainingTime())))
            throw ReportError(QStringLiteral("Tiskárna \"%1\" nepřijímá data: %2")
                                  .arg(aPrinter, SocketReason(aSocket)));
    }
}

quint8 AskStatus(QTcpSocket& aSocket, int aKind, int aTimeoutMs, const QString& aPrinter) {
    // One deadline covers both sending the query and reading its answer.
    const QDeadlineTimer deadline(aTimeoutMs);
    WriteAll(aSocket, EscPos::StatusQuery(aKind), deadline, aPrinter);
    while (aSocket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !aSocket.waitForReadyRead(int(deadline.remainingTime())))
            throw ReportError(
                QStringLiteral("Tiskárna \"%1\" neodpovídá na dotaz na stav").arg(aPrinter));
    }
    char byte = 0;
    // Only the first byte is taken as the answer.
    aSocket.getChar(&byte);
    return static_cast<quint8>(byte);
}

void PrintOverTcp(const TEscPosAddress& aAddress, const QByteArray& aBytes, const QString& aPrinter,
                  int aTimeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(aAddress.Host, aAddress.Port);
    if (!socket.waitForConnected(aTimeoutMs))
        throw ReportError(QStringLiteral("Tiskárna \"%1\" není dostupná: %2")
                              .arg(aPrinter, SocketReason(socket)));
    // The three queries run one after another on the same connection, and each gets its own
    // aTimeoutMs.
    const quint8 printer = AskStatus(socket, 1, aTimeoutMs, aPrinter);
    const quint8 offline = AskStatus(socket, 2, aTimeoutMs, aPrinter);
    const quint8 paper = AskStatus(socket, 4, aTimeoutMs, aPrinter);
    const EscPos::TStatus status = EscPos::ParseStatus(printer, offline, paper);
    if (!status.Ready())
        throw PrinterNotReady(
            QStringLiteral("Tiskárna \"%1\" nemůže tisknout: %2").arg(aPrinter, status.Text()));
    // The whole document within the time a printer needs for a long receipt.
    WriteAll(socket, aBytes, QDeadlineTimer(std::max(aTimeoutMs, 1) * 4), aPrinter);
    // The socket is destroyed on return, so the code waits for the disconnect to finish while the
    // last bytes are still leaving.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(aTimeoutMs);
}

void PrintToDevice(const TEscPosAddress& aAddress, const QString& aPrinter,
                   const QByteArray& aBytes) {
    // encodeName gives the path in the file system's encoding, as the POSIX calls expect.
    const QByteArray path = QFile::encodeName(aAddress.Device);
    // Only a device (or a pipe to one): a name in the settings never writes into a file.
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        throw ReportError(QStringLiteral("Tiskárna \"%1\" není připojena: %2")
                              .arg(aPrinter, QString::fromLocal8Bit(std::strerror(errno))));
    // stat follows symbolic links, so a link to a character device or a FIFO is accepted, and
    // anything else is refused.
    if (!S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode))
        throw ReportError(
            QStringLiteral("Tiskárna \"%1\": %2 není zařízení").arg(aPrinter, aAddress.Device));
    // O_NOCTTY stops a serial device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of child processes.
    const int device = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (device < 0)
        throw ReportError(QStringLiteral("Tiskárnu \"%1\" nelze otevřít: %2")
                              .arg(aPrinter, QString::fromLocal8Bit(std::strerror(errno))));
    qsizetype written = 0;
    // write may take only part of the bytes, so it is repeated from the first byte not yet
    // written.
    while (written < aBytes.size()) {
        const ssize_t done =
            ::write(device, aBytes.constData() + written, size_t(aBytes.size() - written));
        // A write interrupted by a signal is retried without counting as a failure.
        if (done < 0 && errno == EINTR)
            continue;
        // The reason is read from errno before close, which could change it.
        if (done <= 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(device);
            throw ReportError(
                QStringLiteral("Zápis na tiskárnu \"%1\" selhal: %2").arg(aPrinter, why));
        }
        written += done;
    }
    ::close(device);
}

} // namespace

QByteArray EscPosDocument(const TPreparedDocument& aDocument, int aDots, bool aOpenDrawer) {
    QByteArray bytes = EscPos::Initialize();
    // An empty document sends only the initialize command and, when asked, the drawer command,
    // with no cut; this is how the drawer alone is opened.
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
    // An empty Device means a TCP address, since ParseEscPosAddress fills either Host or Device.
    if (address.Device.isEmpty())
        PrintOverTcp(address, bytes, aPrinterName, aTimeoutMs);
    else
        PrintToDevice(address, aPrinterName, bytes);
}
