#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

ServerProcess::ServerProcess(Options aOptions) : fOptions(std::move(aOptions)) {}

ServerProcess::~ServerProcess() {
    stop();
}

QString ServerProcess::logPath() const {
    return QDir(fOptions.Folder).filePath(QStringLiteral("server.log"));
}

QString ServerProcess::readyPath() const {
    return QDir(fOptions.Folder).filePath(QStringLiteral("server.ready"));
}

void ServerProcess::start(const QStringList& aExtra) {
    QFile::remove(readyPath());
    fLogStart = QFileInfo(logPath()).size(); // after a restart, only the new lines count
    fProcess.setStandardOutputFile(logPath(), QIODevice::Append);
    fProcess.setStandardErrorFile(logPath(), QIODevice::Append);
    // The server dies with the program that started it, even when that one crashes.
    fProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    QStringList arguments{QStringLiteral("--listen"),     fOptions.Address,
                          QStringLiteral("--port"),       QString::number(fOptions.Port),
                          QStringLiteral("--db"),         fOptions.Database,
                          QStringLiteral("--ready-file"), readyPath()};
    if (!fOptions.Seed.isEmpty())
        arguments << QStringLiteral("--seed") << fOptions.Seed;
    fProcess.start(fOptions.Executable, arguments + fOptions.Extra + aExtra);
    const auto fail = [this](const char* aWhy) {
        throw std::runtime_error(std::string(aWhy) + ": " + log().toStdString());
    };
    if (!fProcess.waitForStarted(5000))
        fail("the server did not start");
    const QDeadlineTimer deadline(15000);
    while (!QFileInfo::exists(readyPath())) {
        if (deadline.hasExpired())
            fail("the server is not listening");
        if (fProcess.state() == QProcess::NotRunning)
            fail("the server ended");
        QThread::msleep(20);
    }
}

void ServerProcess::stop() {
    if (fProcess.state() == QProcess::NotRunning)
        return;
    fProcess.terminate();
    if (!fProcess.waitForFinished(5000)) {
        fProcess.kill();
        fProcess.waitForFinished(5000);
    }
}

bool ServerProcess::terminate() {
    fProcess.terminate();
    if (!fProcess.waitForFinished(10000))
        return false;
    return fProcess.exitStatus() == QProcess::NormalExit && fProcess.exitCode() == 0;
}

void ServerProcess::kill() {
    fProcess.kill();
    fProcess.waitForFinished(5000);
}

QString ServerProcess::log() const {
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(fLogStart))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}
