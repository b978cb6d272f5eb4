#pragma once

#include "display/AgeLimits.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <optional>

struct ServerOptions {
    QHostAddress listen;
    quint16 port = 0;
    QString database;
    QString seed;
    // The terminals' version the server announces; its own when not set.
    QString barVersion;
    // Written once both ports listen: whoever started the server knows it is up.
    QString readyFile;
    QString apiLogin;
    QString apiKey;
    int requestTimeoutMs = 10000;
    // How long an address whose request was accepted may open notification listeners; the
    // same time after start, any address may.
    int callerMemorySeconds = 900;
    // The first wait after a device's run of wrong codes for one user; it doubles.
    int loginDelaySeconds = 30;
    // The kitchen and bar displays' port on the listening address; 0: no displays.
    quint16 displayPort = 0;
    QMap<QString, AgeLimits> displayTimes;
    // Only check the database file and end: --listen and --port are not needed.
    bool checkOnly = false;
    // Only release this device from its API login and end.
    QString releaseDevice;
    // Only load this restaurant file into the empty database and end.
    QString importFile;
};

// tavernica-server --listen ADDR --port N --db FILE [--seed FILE] [--bar-version V]
//                  [--api-login L --api-key K] [--request-timeout MS] [--caller-memory S]
//                  [--login-delay S] [--ready-file FILE]
//                  [--display-port N [--display-times bar=5/8,kitchen=10/15]]
// Without --api-login and --api-key, TAVERNICA_SERVER_API_LOGIN and TAVERNICA_SERVER_API_KEY;
// without --seed, TAVERNICA_SERVER_SEED (none: an empty database waits for --import); without
// --bar-version, TAVERNICA_BAR_VERSION; without --display-port, TAVERNICA_SERVER_DISPLAY_PORT.
// tavernica-server --import FILE --db FILE
// tavernica-server --check --db FILE
// tavernica-server --release-device ID --db FILE
// Nothing on a wrong command line or when help was asked for; *message then says why or
// holds the help text, and *helpAsked tells which.
std::optional<ServerOptions> ParseCommandLine(const QStringList& arguments, QString* message,
                                              bool* helpAsked);
