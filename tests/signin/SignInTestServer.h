#pragma once

#include "ServerProcess.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// A real tavernica-server on a loopback address of its own (127.0.25.x; the request-layer
// suite, which may run at the same time, uses 127.0.24.x): the notification port is fixed, so
// two servers never share an address. Its database is fresh, seeded from the demo file,
// changed first when the test asks.
class SignInTestServer {
public:
    // aAddress: where it listens (empty: an address of its own).
    // aExtra: further arguments of the server.
    explicit SignInTestServer(const std::function<void(QJsonObject&)>& aChangeSeed = {},
                              const QString& aAddress = {}, const QStringList& aExtra = {});
    ~SignInTestServer();

    const QString& Address() const { return fAddress; }
    int Port() const { return 3333; }
    void Stop() { fProcess.stop(); }
    void Start() { fProcess.start(); }
    // What it logged since it was last started.
    QString Log() const { return fProcess.log(); }

private:
    QTemporaryDir fDir;
    QString fAddress;
    ServerProcess fProcess;
};
