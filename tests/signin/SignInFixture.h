#pragma once

#include "SignInTestServer.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"

#include <QRect>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString& aText, std::ostream* aOut) {
    *aOut << '"' << aText.toStdString() << '"';
}
inline void PrintTo(const QRect& aRect, std::ostream* aOut) {
    *aOut << "QRect(" << aRect.x() << ", " << aRect.y() << ", " << aRect.width() << ", "
          << aRect.height() << ')';
}

// A terminal of its own for each test: settings, machine store and logs in a fresh folder,
// the search prefix on loopback, the server's messages recorded.
class SignInFixture : public ::testing::Test {
protected:
    SignInFixture();
    ~SignInFixture() override;

    // Points the request client and the saved settings at the server.
    void UseServer(const SignInTestServer& aServer);
    // The demo's API login and key in the machine store.
    void StoreDemoAccess(const QString& aKey = QStringLiteral("demo-key"));
    // The texts of the error boxes shown so far.
    QStringList Errors() const;
    QStringList Informations() const;

    ScopedWorkDir workDir;
    ScopedEnv home{"TAVERNICA_HOME", workDir.path()};
    ScopedEnv machineStore{"TAVERNICA_MACHINE_STORE", workDir.file(QStringLiteral("machine.ini"))};
    ScopedEnv lanPrefix{"TAVERNICA_LAN_PREFIX", QStringLiteral("127.0.0.")};
    ScopedEnv serverHint{"TAVERNICA_SERVER_HINT", QString()};
    MessageRecorder messages;
};
