#include "TerminalJson.h"
#include "TestServer.h"
#include "storage/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <array>
#include <grp.h>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

namespace {

// The server as an ordinary user: root may write whatever the modes say. That user may not
// reach the build folder (a checkout in a private temporary folder), so it runs a copy.
ServerRun runServerAsUser(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QString program = QString::fromUtf8(TAVERNICA_SERVER_PATH);
    QTemporaryDir copyFolder;
    if (::geteuid() == 0) {
        const QString copy = copyFolder.filePath(u"tavernica-server"_s);
        if (!QFile::copy(program, copy) ||
            ::chmod(QFile::encodeName(copyFolder.path()).constData(), 0755) != 0 ||
            ::chmod(QFile::encodeName(copy).constData(), 0755) != 0)
            return {-1, u"the server could not be copied for its user"_s};
        program = copy;
        process.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
    }
    process.start(program, arguments);
    if (!process.waitForFinished(15000))
        process.kill();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

// The path as the server's user owns it: root hands it to that user.
void ownedByServerUser(const QString& path) {
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
}

} // namespace

// A database it cannot write, or in a folder it cannot write, is not served: the server says
// so with the path, and "damaged" stays for a file that fails its check.
TEST(ServerDatabaseFile, AnUnwritableDatabaseOrFolderIsNotServed) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"data"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u"/server.sqlite"_s;
    { Database database(path); }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    ownedByServerUser(folder);
    ownedByServerUser(path);
    const QStringList serve = {u"--listen"_s, u"127.0.31.21"_s, u"--port"_s,
                               u"3333"_s,     u"--db"_s,        path};

    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
        QString expected;
    };
    const Case cases[] = {
        {"a read-only file", 0755, 0400, u"Do databáze "_s + path + u" nelze zapisovat"_s},
        {"a read-only folder", 0555, 0600,
         u"Do složky databáze "_s + folder + u" nelze zapisovat"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(QFile::encodeName(folder).constData(), c.folderMode);
        ::chmod(QFile::encodeName(path).constData(), c.fileMode);
        const ServerRun run = runServerAsUser(serve);
        EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(c.expected)) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(u"poškozená"_s)) << run.output.toStdString();
        EXPECT_FALSE(run.output.contains(u"Server naslouchá"_s));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

namespace {

struct Till {
    std::vector<int> acknowledged; // the orders the server said it stored
    int refusedDisplaced = 0;
};

// One till paying table after table; a refusal is counted, never retried into a duplicate.
void payTables(const TestServer& server, const QString& device, int tables, Till& till) {
    for (int n = 1; n <= tables; ++n) {
        const QString name = device + u'-' + QString::number(n);
        const JsonValue desk = server.callFrom(
            device, u"CreateDesk"_s, u"\"name\":\""_s + name + u"\",\"created_by\":\"2\""_s);
        const auto refused = [&](const JsonValue& answer) {
            if (At(answer, u"status"_s) == u"true")
                return false;
            EXPECT_EQ(At(answer, u"error_code"_s), u"1098"_s)
                << At(answer, u"error_message"_s).toStdString();
            ++till.refusedDisplaced;
            return true;
        };
        if (refused(desk))
            continue;
        const QString id = At(desk, u"desk.id"_s);
        if (refused(server.callFrom(
                device, u"CloseDesk"_s,
                CloseDeskPairs(id, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"1"_s), {}, {}))))
            continue;
        const JsonValue paid = server.callFrom(
            device, u"CreateOrderByDesk"_s,
            uR"("desk_id":")"_s + id +
                uR"(","order_type":"NORMAL","payment_method":"CASH","note":"","created_by":"2")"_s);
        if (!refused(paid))
            till.acknowledged.push_back(At(paid, u"order.id"_s).toInt());
        QThread::msleep(5);
    }
}

} // namespace

// The database's folder moved away under four paying tills and back: while it is away every
// write is refused with the path (reads say it too); once it is back, it is served again; after
// a restart every acknowledged order is there. A file removed for good is refused the same way.
TEST(ServerDatabaseFile, ADatabaseMovedAwayRefusesWritesAndLosesNothingAcknowledged) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"data"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u"/server.sqlite"_s;
    TestServer server({u"--db"_s, path});
    for (int till = 1; till <= 4; ++till)
        server.registerDevice(u"TILL-"_s + QString::number(till));

    std::array<Till, 4> tills;
    std::vector<std::thread> threads;
    for (int till = 0; till < 4; ++till)
        threads.emplace_back([&, till] {
            payTables(server, u"TILL-"_s + QString::number(till + 1), 40, tills[till]);
        });
    QThread::msleep(300);
    const QString away = dir.filePath(u"away"_s);
    ASSERT_TRUE(QDir().rename(folder, away));
    QThread::msleep(400);
    const JsonValue read = server.callFrom(u"TILL-1"_s, u"Desks"_s);
    EXPECT_EQ(At(read, u"status"_s), u"true"_s);
    EXPECT_TRUE(At(read, u"server_warning"_s).contains(path))
        << At(read, u"server_warning"_s).toStdString();
    ASSERT_TRUE(QDir().rename(away, folder));
    for (std::thread& thread : threads)
        thread.join();

    std::set<int> acknowledged;
    int refused = 0;
    for (const Till& till : tills) {
        acknowledged.insert(till.acknowledged.begin(), till.acknowledged.end());
        refused += till.refusedDisplaced;
    }
    EXPECT_GT(refused, 0) << "writes were refused while the database was away";
    const JsonValue back = server.callFrom(u"TILL-1"_s, u"Desks"_s);
    EXPECT_FALSE(Find(back, u"server_warning"_s)) << "served again once it is back";
    EXPECT_TRUE(server.output().contains(u"není na svém místě"_s));

    ASSERT_TRUE(server.terminate());
    server.start({u"--db"_s, path});
    // Held while its elements are read.
    const JsonValue orders = server.callFrom(u"TILL-1"_s, u"ListNotClosedOrders"_s);
    std::set<int> stored;
    for (const JsonValue& order : ElementsAt(orders, u"orders"_s))
        stored.insert(At(order, u"id"_s).toInt());
    EXPECT_EQ(stored, acknowledged);

    // Removed for good: refused, with nothing acknowledged.
    ASSERT_TRUE(QFile::remove(path));
    const JsonValue gone =
        server.callFrom(u"TILL-2"_s, u"CreateDesk"_s, uR"("name":"Po smazání","created_by":"2")"_s);
    EXPECT_EQ(At(gone, u"error_code"_s), u"1098"_s);
    EXPECT_TRUE(At(gone, u"error_message"_s).contains(path));
}
