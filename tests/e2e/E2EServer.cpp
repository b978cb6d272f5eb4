/*
 * Runs a real tavernica-server as a child process, each on its own loopback address with a
 * temporary database seeded from the demo file. The constructor blocks until the server's log file
 * reports that it is listening, and the destructor stops it. Output rereads that log. RunProgram
 * runs another built program to completion with its own machine store and collects its exit code
 * and output.
 */
#include "E2EServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

// 127.0.24.x: a block of loopback addresses for these tests alone.
QString NextAddress() {
    static int last = 0;
    return QStringLiteral("127.0.24.") + QString::number(++last);
}

} // namespace

E2EServer::E2EServer() : fAddress(NextAddress()) {
    // Its log goes to a file: a pipe nobody drains would stop the server once full.
    fProcess.setStandardErrorFile(fDir.filePath(QStringLiteral("server.log")));
    // The server dies with the test program, even when that one crashes.
    fProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    fProcess.start(QStringLiteral(TAVERNICA_SERVER_PATH),
                   {QStringLiteral("--listen"), fAddress, QStringLiteral("--port"),
                    QStringLiteral("3333"), QStringLiteral("--db"),
                    fDir.filePath(QStringLiteral("server.sqlite")), QStringLiteral("--seed"),
                    QStringLiteral(TAVERNICA_DEMO_SEED)});
    // Polls the log every 50 ms for up to 15 s. A server that exits early fails at once, with its
    // log in the exception, instead of waiting out the deadline.
    const QDeadlineTimer deadline(15000);
    while (!Output().contains(u"Server naslouchá")) {
        if (deadline.hasExpired() || fProcess.state() == QProcess::NotRunning)
            throw std::runtime_error("tavernica-server did not come up: " + Output().toStdString());
        QThread::msleep(50);
    }
}

E2EServer::~E2EServer() {
    // Terminates first and kills only if the process is still running after 10 s.
    fProcess.terminate();
    if (!fProcess.waitForFinished(10000)) {
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }
}

QString E2EServer::Output() const {
    QFile log(fDir.filePath(QStringLiteral("server.log")));
    // Empty while the log cannot be opened, which the startup loop treats as not yet listening.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

ProgramRun RunProgram(const QString& aProgram, const QStringList& aArguments,
                      const QString& aWorkDir, int aTimeoutMs) {
    QProcess process;
    process.setWorkingDirectory(aWorkDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVERNICA_MACHINE_STORE"), aWorkDir + u"/machine.ini");
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(aProgram, aArguments);
    ProgramRun run;
    // On timeout the child is killed, and run keeps exitCode -1 with empty output.
    if (!process.waitForFinished(aTimeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    // A crash is reported as -1, like a timeout.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
