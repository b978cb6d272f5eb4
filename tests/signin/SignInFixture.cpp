/*
 * Resets the global sign-in state the tests change, points the client at a test server, and sorts
 * the recorded message boxes by kind.
 */
#include "SignInFixture.h"

#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "core/LocalSettings.h"
#include "core/Registry.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"
#include "signin/login/ServerProbe.h"

#include <QElapsedTimer>
#include <QTest>

SignInFixture::SignInFixture() = default;

// Undoes what a test may have changed globally: the probe hook, the signed-in user and restaurant,
// API access, and the client's address and port, set back to an empty address and 3333.
SignInFixture::~SignInFixture() {
    SetServerProbe({});
    GetUser().ClearData();
    GetRestaurant().ClearData();
    GetApiAccess() = {};
    ClientAPI().SetServerIP(QString());
    ClientAPI().SetPort(3333);
}

// Sets both the live client and the saved settings, so code that reads either one finds the same
// server.
void SignInFixture::UseServer(const SignInTestServer& aServer) {
    ClientAPI().SetServerIP(aServer.Address());
    ClientAPI().SetPort(aServer.Port());
    SetLocalSeting(QStringLiteral("Server"), aServer.Address());
    SetLocalSeting(QStringLiteral("Port"), aServer.Port());
}

// LoadApiAccess runs after both values are saved, so the stored login and key also take effect in
// the running process.
void SignInFixture::StoreDemoAccess(const QString& aKey) {
    SaveRegistry(QStringLiteral("ApiLogin"), QStringLiteral("demo"));
    SaveRegistry(QStringLiteral("ApiKey"), aKey);
    LoadApiAccess();
}

// Keeps only the error texts, in the order they were shown.
QStringList SignInFixture::Errors() const {
    QStringList texts;
    for (const auto& [kind, text] : messages.messages)
        if (kind == MessageKind::Error)
            texts << text;
    return texts;
}

QStringList SignInFixture::Informations() const {
    QStringList texts;
    for (const auto& [kind, text] : messages.messages)
        if (kind == MessageKind::Information)
            texts << text;
    return texts;
}
