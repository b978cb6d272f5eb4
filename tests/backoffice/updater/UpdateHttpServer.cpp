#include "UpdateHttpServer.h"

#include <QTcpSocket>
#include <stdexcept>

TUpdateHttpServer::TUpdateHttpServer(const QHostAddress& aAddress) {
    if (!fServer.listen(aAddress))
        throw std::runtime_error("the test HTTP server cannot listen on " +
                                 aAddress.toString().toStdString());
    connect(&fServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = fServer.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void TUpdateHttpServer::Set(const QString& aPath, const QByteArray& aBody, int aStatus,
                            const QByteArray& aHeaders) {
    fAnswers.insert(aPath, {aStatus, aBody, aHeaders});
}

QUrl TUpdateHttpServer::Url(const QString& aPath) const {
    return QUrl(QStringLiteral("http://%1:%2%3")
                    .arg(fServer.serverAddress().toString())
                    .arg(fServer.serverPort())
                    .arg(aPath));
}

void TUpdateHttpServer::Serve(QTcpSocket* aSocket) {
    QByteArray request = aSocket->property("request").toByteArray() + aSocket->readAll();
    aSocket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = first.size() >= 2 ? QString::fromUtf8(first[1]) : QString();
    Requests << path;
    const auto found = fAnswers.constFind(path);
    const Answer answer = found != fAnswers.cend() ? *found : Answer{404, "not here", {}};
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.Status) + " X\r\n" +
                          "Content-Length: " + QByteArray::number(answer.Body.size()) +
                          "\r\nConnection: close\r\n" + answer.Headers + "\r\n" + answer.Body;
    aSocket->write(response);
    aSocket->disconnectFromHost();
}
