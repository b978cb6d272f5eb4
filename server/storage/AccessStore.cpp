/*
 * Reads and writes the api_clients, devices, users and server_identity tables, with one SqlQuery
 * per method, values bound in placeholder order and result columns read by index. Keys, codes and
 * chips are written only as credentials::HashSecret output and are compared with VerifySecret.
 */
#include "storage/AccessStore.h"

#include "protocol/Credentials.h"
#include "storage/Database.h"

using namespace Qt::Literals::StringLiterals;

void AccessStore::saveClient(const QString& login, const QString& key) {
    // On an existing login the hash is replaced; when the hash differs, entries that VerifiedKeys
    // remembered for that login stop matching.
    SqlQuery(fDatabase, u"INSERT INTO api_clients (login, key_hash) VALUES (?, ?) "
                        u"ON CONFLICT(login) DO UPDATE SET key_hash = excluded.key_hash"_s)
        .bind(login)
        .bind(credentials::HashSecret(key))
        .exec();
}

CallerAccess AccessStore::callerAccess(const QString& login, const QString& deviceId) const {
    // The subquery compares against api_clients.login, so a device registered under another login
    // counts as unregistered.
    SqlQuery query(fDatabase, u"SELECT key_hash, EXISTS (SELECT 1 FROM devices WHERE device_id = ? "
                              u"AND api_login = api_clients.login) FROM api_clients "
                              u"WHERE login = ?"_s);
    // Binds follow placeholder order: the device id belongs to the subquery and the login to the
    // outer WHERE.
    query.bind(deviceId).bind(login).exec();
    if (!query.next())
        return {};
    return {query.text(0), query.flag(1)};
}

bool AccessStore::registerDevice(const QString& deviceId, const QString& login,
                                 const QString& applicationType, const QString& appVer,
                                 TDateTime now) {
    // The WHERE on the update turns a conflict with a row of another login into a no-op. With
    // device D under login A, registerDevice(D, B, ...) changes nothing and returns false.
    SqlQuery upsert(fDatabase,
                    u"INSERT INTO devices (device_id, api_login, application_type, app_ver, "
                    u"registered_at) VALUES (?, ?, ?, ?, ?) ON CONFLICT(device_id) DO UPDATE SET "
                    u"application_type = excluded.application_type, app_ver = excluded.app_ver, "
                    u"registered_at = excluded.registered_at "
                    u"WHERE devices.api_login = excluded.api_login"_s);
    upsert.bind(deviceId).bind(login).bind(applicationType).bind(appVer).bind(now).exec();
    // A fresh insert and a renewal each affect one row.
    return upsert.rowsAffected() > 0;
}

QString AccessStore::releaseDevice(const QString& deviceId) {
    SqlQuery query(fDatabase, u"DELETE FROM devices WHERE device_id = ? RETURNING api_login"_s);
    query.bind(deviceId).exec();
    // When no row was deleted, the result is an empty string.
    return query.next() ? query.text(0) : QString();
}

void AccessStore::addUser(int id, const QString& name, bool isManager, const QString& code,
                          const QString& chip) {
    SqlQuery(fDatabase, u"INSERT INTO users (id, name, is_manager, code_hash, chip_hash) "
                        u"VALUES (?, ?, ?, ?, ?)"_s)
        .bind(id)
        .bind(name)
        .bind(isManager)
        .bind(credentials::HashSecret(code))
        .bind(chip.isEmpty() ? QString() : credentials::HashSecret(chip))
        .exec();
}

std::vector<UserRow> AccessStore::users() const {
    SqlQuery query(fDatabase, u"SELECT id, name, is_manager FROM users ORDER BY id"_s);
    query.exec();
    std::vector<UserRow> result;
    while (query.next())
        result.push_back({query.integer(0), query.text(1), query.flag(2)});
    return result;
}

std::optional<UserRow> AccessStore::user(int id) const {
    SqlQuery query(fDatabase, u"SELECT id, name, is_manager FROM users WHERE id = ?"_s);
    query.bind(id).exec();
    if (!query.next())
        return std::nullopt;
    return UserRow{query.integer(0), query.text(1), query.flag(2)};
}

std::vector<UserRow> AccessStore::usersWithSecret(int aUserId, const QString& secret) const {
    SqlQuery query(fDatabase, u"SELECT id, name, is_manager, code_hash, chip_hash FROM users "
                              u"WHERE ? = 0 OR id = ? ORDER BY id"_s);
    query.bind(aUserId).bind(aUserId).exec();
    std::vector<UserRow> result;
    // Each row is tried against its code hash first, and against its chip hash only when the code
    // fails.
    while (query.next())
        if (credentials::VerifySecret(secret, query.text(3)) ||
            credentials::VerifySecret(secret, query.text(4)))
            result.push_back({query.integer(0), query.text(1), query.flag(2)});
    return result;
}

QString AccessStore::serverId() const {
    SqlQuery q(fDatabase, u"SELECT server_id FROM server_identity WHERE id = 1"_s);
    q.exec();
    return q.next() ? q.text(0) : QString();
}
