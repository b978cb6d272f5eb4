#pragma once

#include "ServerProcess.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real tavernica-server with the demo restaurant and a fresh database on a loopback
// address of its own, and this terminal set up against it: its settings file (prints into
// a folder), machine store and report templates live in a throw-away folder that is
// TAVERNICA_HOME and the working folder.
class E2eServer {
public:
    // aArguments: more options of the server (its displays).
    explicit E2eServer(const QString& aAddress, const QStringList& aArguments = {});
    ~E2eServer();

    const QString& address() const { return fAddress; }
    int port() const { return 3333; }
    QString printsFolder() const { return fDir.filePath(QStringLiteral("prints")); }
    QString home() const { return fDir.path(); }
    QString databasePath() const { return fDir.filePath(QStringLiteral("server.sqlite")); }

    // Throws when the server does not come up listening.
    void start();
    void stop();
    // Notification listeners the server has taken in since it was last started, as its log
    // tells; a listener counts once the server will send it what is published.
    int listenersTaken() const;

private:
    QTemporaryDir fDir;
    QString fAddress;
    QStringList fArguments;
    ServerProcess fProcess;
    QByteArray fPreviousHome;
    QByteArray fPreviousStore;
    QString fPreviousDir;
};
