/*
 * Entry point of the server. It parses the command line and, when asked, runs one of the one-off
 * database commands and returns its exit code. Otherwise it starts the server and runs the event
 * loop until a stop signal arrives. Messages go to standard error on failure and to standard
 * output on success. Exit code 1 means a failed command and 2 an unusable command line.
 */
#include "ServerLog.h"
#include "app/CommandLine.h"
#include "app/ServerApp.h"
#include "app/SignalWatcher.h"
#include "core/Clock.h"
#include "storage/AccessStore.h"
#include "storage/Database.h"
#include "storage/Seeder.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// --check: whether the file is a sound database of this server, said on standard output.
int CheckDatabase(const QString& path) {
    // Checked first so that a missing path is reported as such instead of being handed to
    // Database.
    if (!QFile::exists(path)) {
        std::fputs((u"Databáze "_s + path + u" neexistuje\n"_s).toLocal8Bit().constData(), stderr);
        return 1;
    }
    try {
        // Opening the database is the whole check: any exception the constructor throws is printed
        // and gives 1.
        Database database(path);
    } catch (const std::exception& error) {
        std::fputs((QString::fromUtf8(error.what()) + u'\n').toLocal8Bit().constData(), stderr);
        return 1;
    }
    std::fputs((u"Databáze "_s + path + u" je v pořádku\n"_s).toLocal8Bit().constData(), stdout);
    return 0;
}

// --release-device: the device may register under another login afterwards.
int ReleaseDevice(const QString& path, const QString& deviceId) {
    if (!QFile::exists(path)) {
        std::fputs((u"Databáze "_s + path + u" neexistuje\n"_s).toLocal8Bit().constData(), stderr);
        return 1;
    }
    try {
        Database database(path);
        Transaction transaction(database);
        const QString login = AccessStore(database).releaseDevice(deviceId);
        // Committed even when nothing was released; the empty login then shows that the device was
        // not registered.
        transaction.commit();
        if (login.isEmpty()) {
            std::fputs(
                (u"Zařízení "_s + deviceId + u" není registrováno\n"_s).toLocal8Bit().constData(),
                stderr);
            return 1;
        }
        std::fputs((u"Zařízení "_s + deviceId + u" uvolněno od API loginu "_s + login + u'\n')
                       .toLocal8Bit()
                       .constData(),
                   stdout);
        return 0;
    } catch (const std::exception& error) {
        std::fputs((QString::fromUtf8(error.what()) + u'\n').toLocal8Bit().constData(), stderr);
        return 1;
    }
}

// --import: a restaurant's file into the empty database, checked whole before anything is
// written.
int ImportRestaurant(const QString& path, const QString& file) {
    try {
        Database database(path);
        // Returns the name of the imported restaurant, which is printed on success. Any exception
        // from the file or the database is caught below and gives 1.
        const QString name = ImportRestaurantFile(database, file, Clock::Now());
        std::fputs(
            (u"Nahráno do databáze "_s + path + u": "_s + name + u'\n').toLocal8Bit().constData(),
            stdout);
        return 0;
    } catch (const std::exception& error) {
        std::fputs((QString::fromUtf8(error.what()) + u'\n').toLocal8Bit().constData(), stderr);
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tavernica-server"_s);

    QString message;
    bool helpAsked = false;
    const std::optional<ServerOptions> options =
        ParseCommandLine(app.arguments(), &message, &helpAsked);
    if (!options) {
        // The help text goes to standard output with code 0, and a parse error goes to standard
        // error with code 2.
        std::fputs((message + u'\n').toLocal8Bit().constData(), helpAsked ? stdout : stderr);
        return helpAsked ? 0 : 2;
    }

    // Only one one-off command runs: the check takes precedence over an import, and an import over
    // a device release.
    if (options->checkOnly)
        return CheckDatabase(options->database);
    if (!options->importFile.isEmpty())
        return ImportRestaurant(options->database, options->importFile);
    if (!options->releaseDevice.isEmpty())
        return ReleaseDevice(options->database, options->releaseDevice);

    SignalWatcher watcher;
    ServerApp server(*options);
    // On a stop request the server is stopped before the event loop is left, after which app.exec
    // returns.
    QObject::connect(&watcher, &SignalWatcher::stopRequested, &app, [&] {
        ServerLog(u"Server končí"_s);
        server.stop();
        QCoreApplication::quit();
    });
    QString error;
    // A failed start is logged and ends with code 1 before the event loop ever runs.
    if (!server.start(&error)) {
        ServerLog(error);
        return 1;
    }
    return app.exec();
}
