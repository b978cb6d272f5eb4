#include "TestServer.h"
#include "storage/Database.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

mode_t permissions(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 07777; // missing
    return info.st_mode & 07777;
}

struct ServerRun {
    int exitCode = -1;
    QString output;
};

ServerRun runServer(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromUtf8(TAVERNICA_SERVER_PATH), arguments);
    if (!process.waitForFinished(15000))
        process.kill();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

} // namespace

TEST(ServerDatabaseFile, TheDatabaseAndItsCompanionsAreTheOwnersOnly) {
    TestServer server;
    server.registerDevice();
    for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
        EXPECT_EQ(permissions(server.databasePath() + suffix), 0600u) << suffix.toStdString();

    // A file made readable by others before is made private again at the next start.
    ASSERT_TRUE(server.terminate());
    ::chmod(QFile::encodeName(server.databasePath()).constData(), 0644);
    server.start();
    EXPECT_EQ(permissions(server.databasePath()), 0600u);
}

TEST(ServerDatabaseFile, ADamagedDatabaseIsFoundByCheckAndNotServed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"server.sqlite"_s);
    { Database database(path); } // a sound file with the schema
    const ServerRun sound = runServer({u"--check"_s, u"--db"_s, path});
    EXPECT_EQ(sound.exitCode, 0) << sound.output.toStdString();
    EXPECT_TRUE(sound.output.contains(u"je v pořádku"_s));

    // Garbage over the pages after the first: the header still says SQLite.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 3 * 4096);
    file.seek(4096);
    file.write(QByteArray(2 * 4096, '\x5a'));
    file.close();

    const ServerRun damaged = runServer({u"--check"_s, u"--db"_s, path});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.output.contains(u"je poškozená"_s)) << damaged.output.toStdString();
    const ServerRun serving =
        runServer({u"--listen"_s, u"127.0.31.20"_s, u"--port"_s, u"3333"_s, u"--db"_s, path});
    EXPECT_EQ(serving.exitCode, 1);
    EXPECT_TRUE(serving.output.contains(u"je poškozená"_s)) << serving.output.toStdString();
    EXPECT_FALSE(serving.output.contains(u"Server naslouchá"_s));

    EXPECT_EQ(runServer({u"--check"_s, u"--db"_s, dir.filePath(u"none.sqlite"_s)}).exitCode, 1);
}
