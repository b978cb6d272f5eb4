#include "E2eServer.h"

#include "core/LocalSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

E2eServer::E2eServer(const QString& aAddress) : fAddress(aAddress) {
    fPreviousHome = qgetenv("TAVERNICA_HOME");
    fPreviousStore = qgetenv("TAVERNICA_MACHINE_STORE");
    QDir(fDir.path()).mkpath(QStringLiteral("prints"));
    const QDir reports(QString::fromUtf8(TAVERNICA_REPORTS_DIR));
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
    // Its log goes to a file: a pipe nobody drains stops the server once it is full.
    const QString log = fDir.filePath(QStringLiteral("server.log"));
    fLogStart = QFileInfo(log).size(); // after a restart, only the new lines count
    fProcess.setStandardOutputFile(log, QIODevice::Append);
    fProcess.setStandardErrorFile(log, QIODevice::Append);
    // The server dies with the test program, even when that one crashes.
    fProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    fProcess.start(QString::fromUtf8(TAVERNICA_SERVER_PATH),
                   {QStringLiteral("--listen"), fAddress, QStringLiteral("--port"),
                    QString::number(port()), QStringLiteral("--db"),
                    fDir.filePath(QStringLiteral("server.sqlite")), QStringLiteral("--seed"),
                    QString::fromUtf8(TAVERNICA_DEMO_SEED)});
    if (!fProcess.waitForStarted(5000))
        throw std::runtime_error("the server did not start");
    QString output;
    const QDeadlineTimer deadline(15000);
    while (!output.contains(QStringLiteral("Server naslouchá"))) {
        if (deadline.hasExpired() || fProcess.state() == QProcess::NotRunning)
            throw std::runtime_error("the server is not listening: " + output.toStdString());
        QThread::msleep(50);
        QFile file(log);
        if (file.open(QIODevice::ReadOnly) && file.seek(fLogStart))
            output = QString::fromLocal8Bit(file.readAll());
    }
}

int E2eServer::listenersTaken() const {
    QFile file(fDir.filePath(QStringLiteral("server.log")));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(fLogStart))
        return 0;
    return int(QString::fromLocal8Bit(file.readAll()).count(u" odebírá oznámení ("));
}

void E2eServer::stop() {
    if (fProcess.state() == QProcess::NotRunning)
        return;
    fProcess.terminate();
    if (!fProcess.waitForFinished(5000)) {
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }
}
