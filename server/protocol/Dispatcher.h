#pragma once

#include "protocol/ErrorCodes.h"
#include "protocol/RequestContext.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class Database;
class JsonValue;

// A caller's API key that this process has not verified yet. The check is deliberately slow,
// so it runs away from the event loop; the request is then dispatched again.
struct KeyCheck {
    QString login;
    QString key;
    QString storedHash; // empty for an unknown login
};

struct Dispatched {
    QByteArray answer; // empty while keyCheck is set
    std::optional<KeyCheck> keyCheck;
};

// Answers one request: parses it, checks the caller, runs the method's handler in one
// transaction and encodes the answer. Never throws; every failure is a refusal.
class Dispatcher {
public:
    // Receives the new content of every desk a committed request changed.
    using DeskNotifier = std::function<void(int deskId, const QByteArray& message)>;

    // Told the address of every caller whose request was accepted.
    using CallerAccepted = std::function<void(const QString& peer)>;

    Dispatcher(Database& aDatabase, DeskNotifier aNotifier, CallerAccepted aAccepted = {});

    // Told the stations whose displays have new events once a request is committed.
    using StationNotifier = std::function<void(const QStringList& stations)>;
    // Only a server that serves the kitchen and bar displays sets them.
    void setDisplays(DisplayLive aLive, StationNotifier aNotifier);

    // aPeer is the caller's address as the log writes it. aKeyChecked: the caller's key has
    // just passed the slow check, so it is not asked for again.
    Dispatched dispatch(const QByteArray& requestBytes, const QString& aPeer,
                        bool aKeyChecked = false);

    // The caller's API login and key, as soon as they have arrived: accepted, refused, or a
    // key this process has not verified yet, to be checked slowly.
    struct CredentialsCheck {
        bool accepted = false;
        std::optional<KeyCheck> slowCheck;
    };
    CredentialsCheck checkCredentials(const QString& login, const QString& key) const;

    static QByteArray refusal(ErrorCode code, const QString& message);
    // The refusal of a key that did not pass its check.
    static QByteArray accessDenied();

private:
    QByteArray run(const JsonValue& request, const QString& aPeer, bool aKeyChecked,
                   QString& method);
    void authorize(const JsonValue& request, bool aRegistering, bool aKeyChecked) const;
    void notify(const std::vector<int>& deskIds);

    Database& fDatabase;
    DeskNotifier fNotifier;
    CallerAccepted fAccepted;
    DisplayLive fDisplayLive;
    StationNotifier fStationNotifier;
};
