/*
 * Starts the server through TestServer and checks its access rules from outside. Registration
 * needs a valid API login and key, and every other method needs a device registered under that
 * login. Users log in by id and code, or by a code or chip alone, and no code, chip or key appears
 * in the answers or in plain form in the database files. Repeated wrong codes are slowed down per
 * user and device, an address that sends wrong keys is refused, and a device stays bound to its
 * login until it is released from the command line.
 */
#include "TestServer.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ServerAccess, RegistrationChecksTheApiLoginAndKey) {
    TestServer server;
    // The third argument of call replaces the API key. A wrong key gets error 1010 and an answer
    // with no restaurant data.
    const JsonValue refused = server.call(u"RegisterClient"_s, {}, u"wrong-key"_s);
    EXPECT_EQ(At(refused, u"status"_s), u"false"_s);
    EXPECT_EQ(At(refused, u"error_code"_s), u"1010"_s);
    EXPECT_FALSE(At(refused, u"error_message"_s).isEmpty());
    EXPECT_FALSE(refused.contains(u"restaurant"));

    // send posts a raw request. An unknown login gets the same 1010 as a wrong key, so the two
    // cases give the same answer.
    const JsonValue unknownLogin = server.send(
        uR"({"api_login":"nobody","api_app_key":"demo-key","device_id":"X","method":"RegisterClient"})"_s);
    EXPECT_EQ(At(unknownLogin, u"error_code"_s), u"1010"_s);

    // Called with no key, the request uses the default demo login and key. The answer includes the
    // restaurant's name, VAT rates, invoicing flags and map.
    const JsonValue accepted = server.call(u"RegisterClient"_s);
    EXPECT_EQ(At(accepted, u"status"_s), u"true"_s);
    EXPECT_EQ(At(accepted, u"restaurant.name"_s), u"Hostinec U Zlatého Čápa"_s);
    EXPECT_EQ(At(accepted, u"restaurant.vat.FULL"_s), u"21"_s);
    EXPECT_EQ(At(accepted, u"restaurant.invoices.is_vat_payer"_s), u"true"_s);
    EXPECT_EQ(MembersAt(accepted, u"restaurant.rest_map"_s).size(), 3u);
    // Paths are dotted keys with numeric indexes from zero, so "rest_map.1.desks.0" is the first
    // desk of the second room.
    EXPECT_EQ(At(accepted, u"restaurant.rest_map.1.desks.0.name"_s), u"Stůl 1"_s);
}

// A second login and key are added on the command line. Until a device is registered, every method
// other than RegisterClient gets 1011 with the same Czech message.
TEST(ServerAccess, EveryOtherRequestNeedsARegisteredDevice) {
    TestServer server({u"--api-login"_s, u"second"_s, u"--api-key"_s, u"second-key"_s});
    for (const QString& method : {u"UsersList"_s, u"Desks"_s, u"CategoriesList"_s}) {
        const JsonValue answer = server.call(method);
        EXPECT_EQ(At(answer, u"status"_s), u"false"_s) << method.toStdString();
        EXPECT_EQ(At(answer, u"error_code"_s), u"1011"_s) << method.toStdString();
        EXPECT_EQ(At(answer, u"error_message"_s),
                  u"Zařízení není registrováno, zaregistrujte jej znovu"_s);
    }
    // registerDevice registers the device TEST-DEVICE under the demo login. After that, the same
    // requests succeed.
    server.registerDevice();
    EXPECT_EQ(At(server.call(u"UsersList"_s), u"status"_s), u"true"_s);
    // Registered, but a request with a wrong key is still refused.
    EXPECT_EQ(At(server.call(u"UsersList"_s, {}, u"other"_s), u"error_code"_s), u"1010"_s);
    // A device counts only under the login it registered with.
    const JsonValue otherLogin = server.send(
        uR"({"api_login":"second","api_app_key":"second-key","device_id":"TEST-DEVICE","method":"UsersList"})"_s);
    // The same device id sent under the second login still gets 1011, because registration belongs
    // to one login and one device together.
    EXPECT_EQ(At(otherLogin, u"error_code"_s), u"1011"_s);
}

// A user id of 0 means the password alone identifies the user. The chip number must match exactly,
// leading zeros included, and a code that belongs to another user is refused with 1020.
TEST(ServerAccess, LoginByIdAndCodeOrByCodeOrChipAlone) {
    TestServer server;
    server.registerDevice();
    struct Case {
        const char16_t* userId;
        const char16_t* password;
        const char16_t* name; // empty: refused
    };
    const Case cases[] = {
        {u"2", u"2222", u"Petr Svoboda"},
        {u"0", u"3333", u"Eva Dvořáková"},
        {u"0", u"0001234567", u"Jana Nováková"},
        {u"1", u"0001234567", u"Jana Nováková"},
        {u"2", u"3333", u""},    // another user's code
        {u"0", u"1234567", u""}, // the chip without its leading zeros
        {u"0", u"", u""},
        {u"9", u"1111", u""},
    };
    for (const Case& c : cases) {
        const JsonValue answer = server.call(
            u"LoginUser"_s, u"\"bar_user_id\":\""_s + QString::fromUtf16(c.userId) +
                                u"\",\"password\":\""_s + QString::fromUtf16(c.password) + u'"');
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(QString::fromUtf16(c.password).toStdString());
        if (name.isEmpty()) {
            EXPECT_EQ(At(answer, u"status"_s), u"false"_s);
            EXPECT_EQ(At(answer, u"error_code"_s), u"1020"_s);
        } else {
            EXPECT_EQ(At(answer, u"status"_s), u"true"_s);
            EXPECT_EQ(At(answer, u"name"_s), name);
            // A successful login answers with the user's real id, never the 0 it was asked with.
            EXPECT_NE(At(answer, u"bar_user_id"_s), u"0"_s);
        }
    }
    // User 1 logging in with 1111 is flagged as a manager.
    const JsonValue manager =
        server.call(u"LoginUser"_s, uR"("bar_user_id":"1","password":"1111")"_s);
    EXPECT_EQ(At(manager, u"is_manager"_s), u"true"_s);
}

// The users' list holds three users and none of their secrets. The server's SQLite file is opened
// through a separate connection named "secrets" to read the stored hashes, and each non-empty hash
// is searched for in the list's JSON.
TEST(ServerAccess, UsersAreListedWithoutCodesOrChipsAndNoSecretIsStoredInTheClear) {
    TestServer server({u"--api-login"_s, u"kasa2"_s, u"--api-key"_s, u"tajny-klic-42"_s});
    server.registerDevice();
    const JsonValue answer = server.call(u"UsersList"_s);
    ASSERT_EQ(CountAt(answer, u"users"_s), 3u);
    EXPECT_EQ(At(answer, u"users.2.name"_s), u"Eva Dvořáková"_s);
    // The secrets as the server stores them, by their names and by their values: none is in
    // the users' list.
    const QString text = Find(answer, u"users"_s)->toJson();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"secrets"_s);
        database.setDatabaseName(server.databasePath());
        ASSERT_TRUE(database.open());
        QSqlQuery stored(database);
        ASSERT_TRUE(stored.exec(u"SELECT code_hash, chip_hash FROM users "
                                u"UNION ALL SELECT key_hash, '' FROM api_clients"_s));
        int secrets = 0;
        while (stored.next())
            for (int column : {0, 1})
                if (const QString secret = stored.value(column).toString(); !secret.isEmpty()) {
                    ++secrets;
                    EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
                }
        // At least four non-empty secrets must be found, so the search cannot pass simply because
        // it found nothing.
        EXPECT_GE(secrets, 4) << "three codes, a chip and the API keys";
        database.close();
    }
    // The connection is removed only after its QSqlDatabase object has left the block. Qt warns
    // when a connection is removed while it is still in use.
    QSqlDatabase::removeDatabase(u"secrets"_s);
    // No user entry may have a field under any name a secret could take, and none of the plain
    // codes or the chip may appear anywhere in the list.
    for (const QString& name : {u"code_hash"_s, u"chip_hash"_s, u"key_hash"_s, u"password"_s,
                                u"code"_s, u"chip"_s, u"pin"_s})
        for (const JsonValue& user : ElementsAt(answer, u"users"_s))
            EXPECT_FALSE(user.contains(name)) << name.toStdString();
    for (const char* code : {"1111", "2222", "3333", "0001234567"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(code))) << code;

    // The client from the command line is accepted as well.
    const JsonValue other = server.send(
        uR"({"api_login":"kasa2","api_app_key":"tajny-klic-42","device_id":"K2","method":"RegisterClient"})"_s);
    EXPECT_EQ(At(other, u"status"_s), u"true"_s);

    // The server is stopped first, so everything it wrote is in the database file and its
    // write-ahead log. The raw bytes of both are then searched for the plain keys and codes.
    ASSERT_TRUE(server.terminate());
    QByteArray stored;
    for (const QString& suffix : {u""_s, u"-wal"_s}) {
        QFile file(server.databasePath() + suffix);
        if (file.open(QIODevice::ReadOnly))
            stored += file.readAll();
    }
    ASSERT_FALSE(stored.isEmpty());
    for (const char* secret : {"demo-key", "tajny-klic-42", "0001234567", "2222"})
        EXPECT_FALSE(stored.contains(secret)) << secret;
    // The device id is found in those bytes, which shows the search read real data and that plain
    // values are stored when they are not secrets.
    EXPECT_TRUE(stored.contains("TEST-DEVICE"));
}

// A device that keeps guessing one user's code waits, longer each time; other users, other
// devices and, once the wait is over, the right code are not held up.
TEST(ServerAccess, GuessingAUsersCodeFromADeviceIsSlowedDown) {
    // With a base wait of one second, five wrong codes for user 2 from TEST-DEVICE pause that user
    // on that device. Then even the right code gets 1022, while another user on the same device
    // and the same user on another device still log in.
    TestServer server({u"--login-delay"_s, u"1"_s});
    server.registerDevice();
    auto login = [&](const QString& user, const QString& code, const QString& device) {
        const QString request = uR"({"api_login":"demo","api_app_key":"demo-key","device_id":")"_s +
                                device + uR"(","method":"LoginUser","bar_user_id":")"_s + user +
                                uR"(","password":")"_s + code + uR"("})"_s;
        const JsonValue answer = server.send(request);
        return At(answer, u"status"_s) == u"true"_s ? u"ok"_s : At(answer, u"error_code"_s);
    };
    ASSERT_EQ(
        At(server.send(
               uR"({"api_login":"demo","api_app_key":"demo-key","device_id":"OTHER","method":"RegisterClient"})"_s),
           u"status"_s),
        u"true"_s);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login(u"2"_s, u"9999"_s, u"TEST-DEVICE"_s), u"1020"_s) << i;
    EXPECT_EQ(login(u"2"_s, u"2222"_s, u"TEST-DEVICE"_s), u"1022"_s); // even the right code
    EXPECT_EQ(login(u"3"_s, u"3333"_s, u"TEST-DEVICE"_s), u"ok"_s);   // another user
    EXPECT_EQ(login(u"2"_s, u"2222"_s, u"OTHER"_s), u"ok"_s);         // another device
    // Chips and codes without a user count under user 0, the same way.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login(u"0"_s, u"0009999999"_s, u"OTHER"_s), u"1020"_s) << i;
    EXPECT_EQ(login(u"0"_s, u"0001234567"_s, u"OTHER"_s), u"1022"_s);

    // Once 1.1 seconds have passed, a wrong code is checked again and gets 1020. That sixth
    // failure doubles the wait to 2 seconds, so the right code is still paused after 1.1 seconds
    // and accepted after 2.1.
    QThread::msleep(1100);
    EXPECT_EQ(login(u"2"_s, u"9999"_s, u"TEST-DEVICE"_s), u"1020"_s); // the sixth: 2 s now
    QThread::msleep(1100);
    EXPECT_EQ(login(u"2"_s, u"2222"_s, u"TEST-DEVICE"_s), u"1022"_s);
    QThread::msleep(1000);
    EXPECT_EQ(login(u"2"_s, u"2222"_s, u"TEST-DEVICE"_s), u"ok"_s);
    // The right code started the count afresh.
    EXPECT_EQ(login(u"2"_s, u"9999"_s, u"TEST-DEVICE"_s), u"1020"_s);
    EXPECT_EQ(login(u"2"_s, u"2222"_s, u"TEST-DEVICE"_s), u"ok"_s);

    ASSERT_TRUE(server.terminate());
    // The pause is logged with the user, the device and its address.
    EXPECT_TRUE(server.output().contains(
        u"Přihlašování uživatele 2 ze zařízení TEST-DEVICE (127.0.0.1) pozastaveno"_s));
}

// Wrong keys from one address: after ten, even a right key that still needs its slow check
// is refused there for a while, while a key already verified keeps working.
TEST(ServerAccess, AnAddressSendingWrongKeysIsRefusedAtOnce) {
    TestServer server({u"--api-login"_s, u"second"_s, u"--api-key"_s, u"second-key"_s});
    server.registerDevice();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(At(server.call(u"Desks"_s, {}, u"wrong"_s), u"error_code"_s), u"1010"_s);
    QThread::msleep(1100); // a new second of the refusal log, still within the ten of the limit
    const JsonValue second = server.send(
        uR"({"api_login":"second","api_app_key":"second-key","device_id":"K2","method":"RegisterClient"})"_s);
    EXPECT_EQ(At(second, u"error_code"_s), u"1010"_s);
    EXPECT_EQ(At(server.call(u"Desks"_s), u"status"_s), u"true"_s);
    ASSERT_TRUE(server.terminate());
    // The refusal is logged with the address it came from.
    EXPECT_TRUE(server.output().contains(u"Odmítnuta kontrola API klíče z 127.0.0.1"_s));
}

// A registered device stays with its login: another client cannot take it over, only the
// server's administrator can release it.
TEST(ServerAccess, ADeviceStaysWithItsLoginUntilReleased) {
    // Registering TEST-DEVICE again under the second login gets 1012 and no restaurant data. The
    // demo client keeps the device, and registering it again under demo still works.
    TestServer server({u"--api-login"_s, u"second"_s, u"--api-key"_s, u"second-key"_s});
    server.registerDevice();
    const QString takeOver =
        uR"({"api_login":"second","api_app_key":"second-key","device_id":"TEST-DEVICE","method":"RegisterClient"})"_s;
    const JsonValue refused = server.send(takeOver);
    EXPECT_EQ(At(refused, u"error_code"_s), u"1012"_s);
    EXPECT_FALSE(refused.contains(u"restaurant"));
    EXPECT_EQ(At(server.call(u"Desks"_s), u"status"_s), u"true"_s);
    server.registerDevice(); // its own login renews it

    ASSERT_TRUE(server.terminate());
    // With the server stopped, the server binary run with --release-device against the database
    // file exits 0 and names the login the device belonged to. An unknown device id makes it exit
    // 1.
    QProcess release;
    release.start(QString::fromUtf8(TAVERNICA_SERVER_PATH),
                  {u"--release-device"_s, u"TEST-DEVICE"_s, u"--db"_s, server.databasePath()});
    ASSERT_TRUE(release.waitForFinished(15000));
    EXPECT_EQ(release.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(release.readAllStandardOutput()).contains(u"demo"_s));
    release.start(QString::fromUtf8(TAVERNICA_SERVER_PATH),
                  {u"--release-device"_s, u"NO-SUCH"_s, u"--db"_s, server.databasePath()});
    ASSERT_TRUE(release.waitForFinished(15000));
    EXPECT_EQ(release.exitCode(), 1);

    // After a restart, the second login can register the released device, and the demo client's
    // requests from it now get 1011.
    server.start({u"--api-login"_s, u"second"_s, u"--api-key"_s, u"second-key"_s});
    EXPECT_EQ(At(server.send(takeOver), u"status"_s), u"true"_s);
    EXPECT_EQ(At(server.call(u"Desks"_s), u"error_code"_s), u"1011"_s);
}
