#pragma once

#include "app/CommandLine.h"

#include <QObject>
#include <memory>

class Database;
class Dispatcher;
class DisplayServer;
class KeyChecks;
class NotificationHub;
class RequestListener;

// The running server: database, request listener and notification hub on one address.
class ServerApp : public QObject {
    Q_OBJECT
public:
    explicit ServerApp(ServerOptions aOptions, QObject* aParent = nullptr);
    ~ServerApp() override;

    // Opens (and if new, seeds) the database and starts listening; false with *error if not.
    bool start(QString* error);
    void stop();

private:
    bool startDisplays(QString* error);
    ServerOptions fOptions;
    std::unique_ptr<Database> fDatabase;
    std::unique_ptr<Dispatcher> fDispatcher;
    std::unique_ptr<NotificationHub> fHub;
    std::unique_ptr<KeyChecks> fKeyChecks;
    std::unique_ptr<RequestListener> fListener;
    std::unique_ptr<DisplayServer> fDisplays;
};

// The notification port is fixed; terminals open it on the server's address.
constexpr quint16 kNotificationPort = 3332;
