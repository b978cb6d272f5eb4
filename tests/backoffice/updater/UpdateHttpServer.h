#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// A small HTTP server on a loopback address of the updater suites (127.0.43.x): each path
// gets a fixed answer; anything else is 404. It keeps the paths asked for.
class TUpdateHttpServer : public QObject {
    Q_OBJECT
public:
    explicit TUpdateHttpServer(const QHostAddress& aAddress);

    struct Answer {
        int Status = 200;
        QByteArray Body;
        QByteArray Headers; // extra header lines, each ending with "\r\n"
    };
    void Set(const QString& aPath, const QByteArray& aBody, int aStatus = 200,
             const QByteArray& aHeaders = {});
    void Remove(const QString& aPath) { fAnswers.remove(aPath); }
    QUrl Url(const QString& aPath = {}) const;

    QStringList Requests;

private:
    void Serve(QTcpSocket* aSocket);

    QTcpServer fServer;
    QHash<QString, Answer> fAnswers;
};
