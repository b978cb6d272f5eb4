/*
 * Imitates a network receipt printer for tests. A QTcpServer keeps each connection's bytes in a
 * buffer of its own. Consume turns the complete commands at the front into raster bands, cut and
 * drawer documents, and status queries. Decode answers each query with one status byte chosen by
 * the mode. DecodeEscPos runs the same decoder over a finished byte array. fBands and fDocuments
 * are shared by all connections.
 */
#include "FakeEscPosPrinter.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <stdexcept>

namespace {

// Appends one GS v 0 band; false when the buffer does not hold all of it yet.
bool TakeBand(QByteArray& aBuffer, QImage& aBands) {
    // Eight header bytes: four command bytes, then bytes per row and row count, each as two
    // little-endian bytes. For example, 0x30 0x00 0x10 0x00 means 48 bytes (384 dots) per row and
    // 16 rows, needing 776 bytes in all.
    if (aBuffer.size() < 8)
        return false;
    const auto byte = [&](int i) { return static_cast<uchar>(aBuffer[i]); };
    const int bytesPerRow = byte(4) | byte(5) << 8;
    const int rows = byte(6) | byte(7) << 8;
    if (aBuffer.size() < 8 + bytesPerRow * rows)
        return false;
    QImage band(bytesPerRow * 8, rows, QImage::Format_Grayscale8);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < bytesPerRow * 8; ++x) {
            // Bits run from the most significant, so dot x=0 is bit 0x80 of its byte; a set bit is
            // black and is stored as 0.
            const bool black = byte(8 + y * bytesPerRow + x / 8) & (0x80 >> (x % 8));
            band.scanLine(y)[x] = black ? 0 : 255;
        }
    if (aBands.isNull()) {
        aBands = band;
    } else {
        if (aBands.width() != band.width())
            throw std::runtime_error("bands of different widths");
        // Bands stack vertically into one image, so each must share the first band's width.
        QImage joined(band.width(), aBands.height() + rows, QImage::Format_Grayscale8);
        for (int y = 0; y < aBands.height(); ++y)
            memcpy(joined.scanLine(y), aBands.constScanLine(y), size_t(band.width()));
        for (int y = 0; y < rows; ++y)
            memcpy(joined.scanLine(aBands.height() + y), band.constScanLine(y),
                   size_t(band.width()));
        aBands = joined;
    }
    // Bytes leave the buffer only after the whole band was read, so an incomplete band is retried
    // on the next read.
    aBuffer.remove(0, 8 + bytesPerRow * rows);
    return true;
}

// Takes the complete commands at the front of the buffer; returns the status kinds asked.
std::vector<int> Consume(QByteArray& aBuffer, QImage& aBands,
                         std::vector<FakeEscPosPrinter::Document>& aDocuments) {
    std::vector<int> queries;
    while (!aBuffer.isEmpty()) {
        if (aBuffer.startsWith("\x1b\x40")) {
            aBuffer.remove(0, 2);
            // A new job: a drawer command now opens without a document before it.
            if (!aDocuments.empty())
                aDocuments.back().Closed = true;
        } else if (aBuffer.startsWith(QByteArray("\x10\x04", 2))) {
            // Each incomplete command breaks out and leaves its bytes for the next read.
            if (aBuffer.size() < 3)
                break;
            queries.push_back(aBuffer[2]);
            aBuffer.remove(0, 3);
        } else if (aBuffer.startsWith(QByteArray("\x1d\x76\x30\x00", 4))) {
            if (!TakeBand(aBuffer, aBands))
                break;
        } else if (aBuffer.startsWith("\x1d\x56\x41")) {
            if (aBuffer.size() < 4)
                break;
            // A cut turns the pending bands, possibly none, into a document.
            aDocuments.push_back({aBands, true, false});
            aBands = QImage();
            aBuffer.remove(0, 4);
        } else if (aBuffer.startsWith("\x1b\x70")) {
            if (aBuffer.size() < 5)
                break;
            // A drawer command joins the last document only while that document is open and no new
            // bands wait; otherwise it becomes a document of its own.
            if (aDocuments.empty() || !aBands.isNull() || aDocuments.back().Closed)
                aDocuments.push_back({aBands, false, true});
            else
                aDocuments.back().Drawer = true;
            aBands = QImage();
            aBuffer.remove(0, 5);
        } else if (aBuffer.size() >= 4) {
            throw std::runtime_error("unknown command " + aBuffer.left(4).toHex().toStdString());
        } else {
            break;
        }
    }
    return queries;
}

} // namespace

FakeEscPosPrinter::FakeEscPosPrinter(const QString& aAddress, quint16 aPort)
    : fAddress(aAddress), fPort(aPort) {}

FakeEscPosPrinter::~FakeEscPosPrinter() {
    Close();
}

QString FakeEscPosPrinter::Name() const {
    return QStringLiteral("escpos:tcp://%1:%2").arg(fAddress.toString()).arg(fPort);
}

bool FakeEscPosPrinter::Listen() {
    // Closing first lets a second Listen replace the old server and its connections.
    Close();
    fServer = new QTcpServer(this);
    connect(fServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = fServer->nextPendingConnection()) {
            // Each socket gets a heap buffer, kept in a property and freed when the socket is
            // destroyed, including the deleteLater after a disconnect.
            auto* buffer = new QByteArray;
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            socket->setProperty("buffer", QVariant::fromValue<void*>(buffer));
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return fServer->listen(fAddress, fPort);
}

void FakeEscPosPrinter::Close() {
    if (!fServer)
        return;
    // Accepted sockets are children of the server, so they are aborted before deleting the server
    // deletes them.
    for (QTcpSocket* socket : fServer->findChildren<QTcpSocket*>())
        socket->abort();
    delete fServer;
    fServer = nullptr;
}

void FakeEscPosPrinter::Read(QTcpSocket* aSocket) {
    // In Hang mode data stays unread, so a client waiting for status gets no answer.
    if (fMode == Mode::Hang)
        return; // accepts and never reads nor answers
    auto* buffer = static_cast<QByteArray*>(aSocket->property("buffer").value<void*>());
    buffer->append(aSocket->readAll());
    Decode(*buffer, aSocket);
}

void FakeEscPosPrinter::Decode(QByteArray& aBuffer, QTcpSocket* aSocket) {
    for (const int kind : Consume(aBuffer, fBands, fDocuments)) {
        ++fQueries;
        char answer = 0x12; // the fixed bits: online, nothing wrong
        // The paper-end mode sets extra bits only for query kinds 2 and 4; other kinds get the
        // fixed bits.
        if (fMode == Mode::PaperEnd && kind == 2)
            answer = 0x12 | 0x20;
        if (fMode == Mode::PaperEnd && kind == 4)
            answer = 0x12 | 0x60;
        aSocket->write(&answer, 1);
    }
}

std::vector<FakeEscPosPrinter::Document> DecodeEscPos(const QByteArray& aBytes) {
    QByteArray buffer = aBytes;
    QImage bands;
    std::vector<FakeEscPosPrinter::Document> documents;
    Consume(buffer, bands, documents);
    // Leftover bytes here mean a command was cut off.
    if (!buffer.isEmpty())
        throw std::runtime_error("incomplete command at the end");
    return documents;
}
