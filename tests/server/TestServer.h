#pragma once

#include "ServerProcess.h"
#include "data/JsonValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real tavernica-server process on a loopback address of its own (the notification port
// is fixed, so two servers never share an address), with a fresh database seeded from the
// demo file.
class TestServer {
public:
    explicit TestServer(const QStringList& extraArguments = {});
    // On an address of another suite's block.
    TestServer(const QString& aAddress, const QStringList& extraArguments);
    ~TestServer();

    const QString& address() const { return fAddress; }
    quint16 port() const { return 3333; }
    QString databasePath() const { return fDir.filePath(QStringLiteral("server.sqlite")); }

    // Sends the bytes (in pieces with pauses when asked) and returns everything the server
    // answered before it closed the connection.
    QByteArray exchange(const QByteArray& request, int pieces = 1) const;
    // The decoded and parsed answer to a raw request text.
    JsonValue send(const QString& requestText) const;
    // A request as a terminal writes it: the envelope, then the call's own pairs given as
    // JSON text without braces.
    JsonValue call(const QString& method, const QString& pairs = {},
                   const QString& apiKey = QStringLiteral("demo-key")) const;
    // The same from another registered device: two tills on one server.
    JsonValue callFrom(const QString& deviceId, const QString& method,
                       const QString& pairs = {}) const;
    // Registers the test device, or the one named.
    void registerDevice(const QString& deviceId = QStringLiteral("TEST-DEVICE")) const;

    // SIGTERM; true when the process ended by itself with exit code 0.
    bool terminate();
    // Throws when the server does not come up listening.
    void start(const QStringList& extraArguments = {});
    qint64 processId() const { return fProcess.processId(); }
    // What the server logged since it was last started.
    QString output() const { return fProcess.log(); }

private:
    QTemporaryDir fDir;
    QString fAddress;
    ServerProcess fProcess;
};

// A value inside an answer by a dotted path: "desk.name", "items.0.count". Empty text for a
// path that is not there.
QString At(const JsonValue& value, const QString& path);
const JsonValue* Find(const JsonValue& value, const QString& path);
size_t CountAt(const JsonValue& value, const QString& path);
// The elements or members there; none when the path is not there.
std::span<const JsonValue> ElementsAt(const JsonValue& value, const QString& path);
std::span<const JsonMember> MembersAt(const JsonValue& value, const QString& path);
