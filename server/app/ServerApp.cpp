/*
 * Brings the server up from its options in a fixed order and takes it down again. start opens the
 * database and seeds it when it is empty and a seed is named. It then stores the client login and
 * versions in one transaction and builds the notification hub, the dispatcher wired to the hub
 * through callbacks, and the request listener. It listens on the request port, the notification
 * port and, when set, the display port, and writes the ready file only after all of them listen.
 * stop closes the servers before freeing anything and frees the database last, since the other
 * objects were built on it.
 */
#include "app/ServerApp.h"

#include "ServerLog.h"
#include "core/Clock.h"
#include "core/Version.h"
#include "display/DisplayServer.h"
#include "kitchen/KitchenNotice.h"
#include "net/KeyChecks.h"
#include "net/NotificationHub.h"
#include "net/RequestListener.h"
#include "protocol/Answer.h"
#include "protocol/Dispatcher.h"
#include "protocol/LoginGuard.h"
#include "storage/AccessStore.h"
#include "storage/CatalogueStore.h"
#include "storage/Database.h"
#include "storage/Seeder.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

ServerApp::ServerApp(ServerOptions aOptions, QObject* aParent)
    : QObject(aParent), fOptions(std::move(aOptions)) {}

ServerApp::~ServerApp() {
    // stop copes with members that were never created, so a failed start can be destroyed as it
    // is.
    stop();
}

bool ServerApp::start(QString* error) {
    try {
        fDatabase = std::make_unique<Database>(fOptions.database);
        // An already seeded database ignores the seed file.
        if (!IsSeeded(*fDatabase) && !fOptions.seed.isEmpty()) {
            SeedDatabase(*fDatabase, fOptions.seed, Clock::Now());
            ServerLog(u"Databáze naplněna ze souboru "_s + fOptions.seed);
        }
        // A first installation: the terminals are refused until the restaurant is there.
        if (!IsSeeded(*fDatabase))
            ServerLog(u"Databáze "_s + fOptions.database +
                      u" je prázdná: nahrajte restauraci příkazem tavernica-server --import "
                      u"SOUBOR --db "_s +
                      fOptions.database);
        // Runs on every start, and the transaction is committed only after both saves. Any
        // exception from opening, seeding or saving ends start with its text in *error.
        Transaction transaction(*fDatabase);
        if (!fOptions.apiLogin.isEmpty())
            AccessStore(*fDatabase).saveClient(fOptions.apiLogin, fOptions.apiKey);
        CatalogueStore(*fDatabase)
            .saveVersions(fOptions.barVersion.isEmpty() ? GetVersion() : fOptions.barVersion,
                          GetVersion());
        transaction.commit();
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }

    // The base delay is given in milliseconds: the default of 30 seconds becomes 30000.
    ProcessLoginGuard().setBaseDelayMs(fOptions.loginDelaySeconds * 1000);
    fHub = std::make_unique<NotificationHub>(fOptions.callerMemorySeconds);
    NotificationHub* hub = fHub.get();
    // The callbacks capture the raw hub pointer, so the hub must outlive the dispatcher; stop
    // resets the dispatcher before the hub.
    fDispatcher = std::make_unique<Dispatcher>(
        *fDatabase, [hub](int deskId, const QByteArray& message) { hub->publish(deskId, message); },
        [hub](const QString& peer) { hub->callerAccepted(peer); });
    fKeyChecks = std::make_unique<KeyChecks>();
    ConnectionLimits limits;
    limits.timeoutMs = fOptions.requestTimeoutMs;
    fListener = std::make_unique<RequestListener>(*fDispatcher, *fKeyChecks, limits);

    QString reason;
    if (!fListener->listen(fOptions.listen, fOptions.port, &reason)) {
        *error = u"Nelze naslouchat na "_s + fOptions.listen.toString() + u':' +
                 QString::number(fOptions.port) + u": "_s + reason;
        return false;
    }
    // A failure here returns false with the request listener still open; stop or the destructor
    // closes it.
    if (!fHub->listen(fOptions.listen, kNotificationPort, &reason)) {
        *error = u"Nelze naslouchat na "_s + fOptions.listen.toString() + u':' +
                 QString::number(kNotificationPort) + u": "_s + reason;
        return false;
    }
    if (fOptions.displayPort != 0 && !startDisplays(error))
        return false;
    ServerLog(u"Server naslouchá na "_s + fOptions.listen.toString() + u':' +
              QString::number(fOptions.port) + u", oznámení na portu "_s +
              QString::number(kNotificationPort));
    if (!fOptions.readyFile.isEmpty()) {
        QFile ready(fOptions.readyFile);
        if (!ready.open(QIODevice::WriteOnly) ||
            ready.write(fOptions.listen.toString().toUtf8() + ' ' +
                        QByteArray::number(fOptions.port) + '\n') < 0) {
            *error = u"Nelze zapsat "_s + fOptions.readyFile + u": "_s + ready.errorString();
            return false;
        }
    }
    return true;
}

bool ServerApp::startDisplays(QString* error) {
    // The till that sent a finished ticket is told through the notification port; a ticket
    // is not a desk, so it takes a key of its own there.
    Database* database = fDatabase.get();
    NotificationHub* hub = fHub.get();
    fDisplays = std::make_unique<DisplayServer>(
        *fDatabase, fOptions.displayTimes, [database, hub](const DisplayTicketRow& ticket) {
            // Published under the negated ticket id, so ticket 42 goes out under key -42 and
            // cannot meet a desk's key.
            hub->publish(-ticket.id, answer::Encode(KitchenDoneNotice(
                                         ticket, DisplayStore(*database).items(ticket.id))));
        });
    QString reason;
    if (!fDisplays->listen(fOptions.listen, fOptions.displayPort, &reason)) {
        *error = u"Nelze naslouchat na "_s + fOptions.listen.toString() + u':' +
                 QString::number(fOptions.displayPort) + u": "_s + reason;
        return false;
    }
    DisplayServer* displays = fDisplays.get();
    fDispatcher->setDisplays(
        [displays](const QString& station) { return displays->live(station); },
        [displays](const QStringList& stations) { displays->stationsChanged(stations); });
    ServerLog(u"Displeje kuchyně a baru na http://"_s + fOptions.listen.toString() + u':' +
              QString::number(fOptions.displayPort) + u"/kds/kitchen"_s);
    return true;
}

void ServerApp::stop() {
    // All sockets are closed before any object is freed. Objects are then freed in reverse of what
    // they were built on: listener and key checks, dispatcher, the hub its callbacks point to, and
    // finally the database.
    if (fDisplays)
        fDisplays->close();
    fDisplays.reset();
    if (fListener)
        fListener->close();
    if (fHub)
        fHub->close();
    fListener.reset();
    fKeyChecks.reset();
    fDispatcher.reset();
    fHub.reset();
    fDatabase.reset();
}
