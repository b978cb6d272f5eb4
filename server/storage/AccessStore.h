#pragma once

#include "core/DateTime.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

struct UserRow {
    int id = 0;
    QString name;
    bool isManager = false;
};

// The stored key hash of a request's API login (empty for an unknown login), and whether
// its device is registered under that login. The key itself is checked by the caller.
struct CallerAccess {
    QString keyHash;
    bool deviceRegistered = false;
};

// API clients, registered devices and the staff. Keys, codes and chips are kept hashed.
class AccessStore {
public:
    explicit AccessStore(Database& aDatabase) : fDatabase(aDatabase) {}

    void saveClient(const QString& login, const QString& key);
    // One query for both checks every request makes.
    CallerAccess callerAccess(const QString& login, const QString& deviceId) const;

    // Registers the device under the login, or renews its registration there. A device
    // registered under another login stays there: false, nothing changed.
    bool registerDevice(const QString& deviceId, const QString& login,
                        const QString& applicationType, const QString& appVer, TDateTime now);
    // Forgets the device's registration; the login it had, empty when it had none.
    QString releaseDevice(const QString& deviceId);

    void addUser(int id, const QString& name, bool isManager, const QString& code,
                 const QString& chip);
    std::vector<UserRow> users() const;
    std::optional<UserRow> user(int id) const;
    // The users whose code or chip is this secret; only user aUserId when it is not 0.
    std::vector<UserRow> usersWithSecret(int aUserId, const QString& secret) const;

    // The identity made with the database.
    QString serverId() const;

private:
    Database& fDatabase;
};
