/*
 * Sets up the terminal side against a real server run through ServerProcess. A temporary folder
 * becomes the working directory and TAVERNICA_HOME. It gets the report templates, a machine store
 * with the demo credentials, a data folder, and a prints folder that all three printers write
 * into. The constructor saves the environment and working folder it changes; the destructor stops
 * the server and restores them. start and stop can be called again to take the server down and
 * bring it back.
 */
#include "E2eServer.h"

#include "core/LocalSettings.h"

#include <QDir>
#include <QFile>

E2eServer::E2eServer(const QString& aAddress, const QStringList& aArguments)
    : fAddress(aAddress), fArguments(aArguments),
      fProcess({QString::fromUtf8(TAVERNICA_SERVER_PATH),
                aAddress,
                port(),
                fDir.filePath(QStringLiteral("server.sqlite")),
                QString::fromUtf8(TAVERNICA_DEMO_SEED),
                fDir.path(),
                {}}) {
    // Saved before being overwritten below, and restored in the destructor.
    fPreviousHome = qgetenv("TAVERNICA_HOME");
    fPreviousStore = qgetenv("TAVERNICA_MACHINE_STORE");
    QDir(fDir.path()).mkpath(QStringLiteral("prints"));
    const QDir reports(QString::fromUtf8(TAVERNICA_REPORTS_DIR));
    // Copies the .fr3 templates into the folder that is about to become the current one.
    for (const QString& name : reports.entryList({QStringLiteral("*.fr3")}, QDir::Files))
        QFile::copy(reports.filePath(name), fDir.filePath(name));
    fPreviousDir = QDir::currentPath();
    QDir::setCurrent(fDir.path());
    qputenv("TAVERNICA_HOME", fDir.path().toUtf8());
    const QString store = fDir.filePath(QStringLiteral("machine.ini"));
    qputenv("TAVERNICA_MACHINE_STORE", store.toUtf8());
    QFile machine(store);
    if (machine.open(QIODevice::WriteOnly))
        machine.write("[Tavernica]\nApiLogin=demo\nApiKey=demo-key\n");
    machine.close();
    machine.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SetLocalSeting(QStringLiteral("Server"), fAddress);
    SetLocalSeting(QStringLiteral("Port"), port());
    // The terminal's data (its journal of unsent changes) stays with this run too.
    QDir(fDir.path()).mkpath(QStringLiteral("data"));
    SetLocalSeting(QStringLiteral("AppDir"), fDir.filePath(QStringLiteral("data")));
    // Each printer is a file: target in the prints folder, where printedFiles reads documents
    // back.
    SetLocalSeting(QStringLiteral("BillsPrinter"), QStringLiteral("file:") + printsFolder());
    SetLocalSeting(QStringLiteral("BonsPrinter"), QStringLiteral("file:") + printsFolder());
    SetLocalSeting(QStringLiteral("BonsOtherProductsPrinter"),
                   QStringLiteral("file:") + printsFolder());
    start();
}

E2eServer::~E2eServer() {
    stop();
    QDir::setCurrent(fPreviousDir);
    qputenv("TAVERNICA_HOME", fPreviousHome);
    qputenv("TAVERNICA_MACHINE_STORE", fPreviousStore);
}

void E2eServer::start() {
    fProcess.start(fArguments);
}

void E2eServer::stop() {
    fProcess.stop();
}

int E2eServer::listenersTaken() const {
    // Counts the server's log line written for each listener it took in.
    return int(fProcess.log().count(u" odebírá oznámení ("));
}
