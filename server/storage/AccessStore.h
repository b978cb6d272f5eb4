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

// API clients, registered devices and the staff. Keys, codes and chips are kept hashed.
class AccessStore {
public:
    explicit AccessStore(Database& aDatabase) : fDatabase(aDatabase) {}

    void saveClient(const QString& login, const QString& key);
    bool verifyClient(const QString& login, const QString& key) const;

    void registerDevice(const QString& deviceId, const QString& login,
                        const QString& applicationType, const QString& appVer, TDateTime now);
    bool isDeviceRegistered(const QString& deviceId, const QString& login) const;

    void addUser(int id, const QString& name, bool isManager, const QString& code,
                 const QString& chip);
    std::vector<UserRow> users() const;
    std::optional<UserRow> user(int id) const;
    // The users whose code or chip is this secret; only user aUserId when it is not 0.
    std::vector<UserRow> usersWithSecret(int aUserId, const QString& secret) const;

private:
    Database& fDatabase;
};
