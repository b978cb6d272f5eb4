#include "SignInTestServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

QString NextAddress() {
    static int last = 0;
    return QStringLiteral("127.0.25.") + QString::number(++last);
}

QString WriteSeed(const QTemporaryDir& aDir, const std::function<void(QJsonObject&)>& aChange) {
    QFile demo(QString::fromUtf8(TAVERNICA_DEMO_SEED));
    if (!demo.open(QIODevice::ReadOnly))
        throw std::runtime_error("the demo seed cannot be read");
    QJsonObject seed = QJsonDocument::fromJson(demo.readAll()).object();
    if (aChange)
        aChange(seed);
    const QString path = aDir.filePath(QStringLiteral("seed.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("the seed cannot be written");
    file.write(QJsonDocument(seed).toJson());
    return path;
}

} // namespace

SignInTestServer::SignInTestServer(const std::function<void(QJsonObject&)>& aChangeSeed)
    : fAddress(NextAddress()) {
    const QString seed = WriteSeed(fDir, aChangeSeed);
    fProcess.setProcessChannelMode(QProcess::SeparateChannels);
    fProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    fProcess.start(QString::fromUtf8(TAVERNICA_SERVER_PATH),
                   {QStringLiteral("--listen"), fAddress, QStringLiteral("--port"),
                    QString::number(Port()), QStringLiteral("--db"),
                    fDir.filePath(QStringLiteral("server.sqlite")), QStringLiteral("--seed"),
                    seed});
    if (!fProcess.waitForStarted(5000))
        throw std::runtime_error("the server did not start");
    QString output;
    const QDeadlineTimer deadline(15000);
    while (!output.contains(QStringLiteral("Server naslouchá"))) {
        if (deadline.hasExpired() || fProcess.state() == QProcess::NotRunning)
            throw std::runtime_error("the server is not listening: " + output.toStdString());
        fProcess.waitForReadyRead(100);
        output += QString::fromLocal8Bit(fProcess.readAllStandardError());
    }
    // Its log is not needed; drained so that the pipe never fills.
    QObject::connect(&fProcess, &QProcess::readyReadStandardError, &fProcess,
                     [this] { fProcess.readAllStandardError(); });
}

SignInTestServer::~SignInTestServer() {
    fProcess.kill();
    fProcess.waitForFinished(5000);
}
