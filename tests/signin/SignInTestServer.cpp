/*
 * Runs a real server process for sign-in tests. The constructor picks a listening address, writes
 * a seed file into its own temporary directory, and passes the program, address, port, database
 * path, seed path, directory and extra arguments to ServerProcess, which it then starts.
 */
#include "SignInTestServer.h"

#include <QFile>
#include <QJsonDocument>
#include <stdexcept>

namespace {

QString NextAddress() {
    static int last = 0;
    return QStringLiteral("127.0.25.") + QString::number(++last);
}

// Throws if the demo seed cannot be read or the copy cannot be written, and the copy has aChange
// applied first.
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

// The arguments to fProcess use fDir and fAddress, so both must be declared before it in the
// class.
SignInTestServer::SignInTestServer(const std::function<void(QJsonObject&)>& aChangeSeed,
                                   const QString& aAddress, const QStringList& aExtra)
    : fAddress(aAddress.isEmpty() ? NextAddress() : aAddress),
      fProcess({QString::fromUtf8(TAVERNICA_SERVER_PATH), fAddress, Port(),
                fDir.filePath(QStringLiteral("server.sqlite")), WriteSeed(fDir, aChangeSeed),
                fDir.path(), aExtra}) {
    fProcess.start();
}

SignInTestServer::~SignInTestServer() = default;
