#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QImage>
#include <QObject>
#include <QString>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A receipt printer on a loopback address, run by the test's event loop: it answers the
// status queries as told and decodes what it is sent into the documents it would print.
class FakeEscPosPrinter : public QObject {
public:
    enum class Mode { Ready, PaperEnd, Hang };

    explicit FakeEscPosPrinter(const QString& aAddress, quint16 aPort = 9100);
    ~FakeEscPosPrinter() override;

    bool Listen();
    void Close();
    void SetMode(Mode aMode) { fMode = aMode; }
    QString Name() const; // "escpos:tcp://ADDRESS:PORT"

    struct Document {
        QImage Image;     // the raster bands stacked, black ink on white
        bool Cut = false; // a cut followed the raster
        bool Drawer = false;
        bool Closed = false; // another job began after it
    };
    // Documents ended by a cut (or by the connection closing), in the order they came.
    const std::vector<Document>& Documents() const { return fDocuments; }
    int StatusQueries() const { return fQueries; }

private:
    void Read(QTcpSocket* aSocket);
    void Decode(QByteArray& aBuffer, QTcpSocket* aSocket);

    QHostAddress fAddress;
    quint16 fPort;
    Mode fMode = Mode::Ready;
    QTcpServer* fServer = nullptr;
    std::vector<Document> fDocuments;
    QImage fBands;
    int fQueries = 0;
};

// Decodes a byte stream of the commands the terminal sends (status queries are skipped);
// throws std::runtime_error on anything else.
std::vector<FakeEscPosPrinter::Document> DecodeEscPos(const QByteArray& aBytes);
