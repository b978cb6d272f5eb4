/*
 * Runs the server end to end and checks how it treats its connections: malformed, split, oversized
 * and stalled requests, answers in code page 1250, an answer far larger than the socket buffers,
 * desk-change notices on port 3332, a clean stop and restart, reads while another connection holds
 * a write lock, and the timestamps of its log lines. Each test starts its own TestServer. The
 * helpers decode and parse answers, build a seed with many extra products and drive a raw socket
 * that reads slowly.
 */
#include "TerminalJson.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "platform/Cp1250.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Decodes from code page 1250 before parsing. An answer that does not parse becomes an empty
// JsonValue, so the field checks fail on it instead of leaving nothing to test.
JsonValue parseAnswer(const QByteArray& bytes) {
    return JsonValue::parse(cp1250::decode(bytes)).value_or(JsonValue());
}

// Holds only the login, key and device members, with no braces, so callers build a request as "{"
// + kEnvelope + ",...}".
const QString kEnvelope =
    uR"("api_login":"demo","api_app_key":"demo-key","device_id":"TEST-DEVICE")"_s;

// The demo seed with as many more products as asked for.
QString seedWithProducts(const QTemporaryDir& dir, int count) {
    QFile demo(QString::fromUtf8(TAVERNICA_DEMO_SEED));
    EXPECT_TRUE(demo.open(QIODevice::ReadOnly));
    QString products = u"\"products\": ["_s;
    // With count 20000 the ids run from 1000 to 20999, and id 1000 gives the EAN "859400501000".
    // Each entry ends in a comma, so the demo's own products follow the last inserted one and the
    // array stays valid JSON.
    for (int id = 1000; id < 1000 + count; ++id)
        products +=
            uR"({"id": %1, "category_id": 1, "name": "Zkušební výrobek s dlouhým názvem č. %1", "position": %1, "price": 59, "vat": "FULL", "ean": "85940050%1", "plu": "%1"},)"_s
                .arg(id);
    const QString path = dir.filePath(u"seed.json"_s);
    QFile seed(path);
    EXPECT_TRUE(seed.open(QIODevice::WriteOnly));
    // The replacement text itself begins with the array opening, so the inserted products land at
    // the front of the demo's list.
    seed.write(QString::fromUtf8(demo.readAll()).replace(u"\"products\": ["_s, products).toUtf8());
    return path;
}

// Sends the request on a socket with a tiny receive buffer and reads the answer only after a
// pause: the server meets a full socket long before its answer is out.
QByteArray slowReaderExchange(const TestServer& server, const QByteArray& request) {
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connect so the small buffer, and with it the advertised window, applies from the
    // start.
    const int small = 4096;
    ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.port());
    inet_pton(AF_INET, server.address().toLatin1().constData(), &address.sin_addr);
    QByteArray received;
    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(client, request.constData(), static_cast<size_t>(request.size()), 0) ==
            request.size()) {
        // The pause lets the server fill both socket buffers and find the socket full before
        // anything is read.
        QThread::msleep(300);
        char buffer[65536];
        // Reads until the server closes the connection (recv returns 0) or an error occurs.
        for (ssize_t n; (n = ::recv(client, buffer, sizeof buffer, 0)) > 0;)
            received.append(buffer, n);
    }
    ::close(client);
    return received;
}

} // namespace

// Code 1001 covers text that is not a JSON object or has no method. Code 1004 is an unknown
// method, and 1005 is a missing or non-numeric id.
TEST(ServerConnection, MalformedRequestsAreRefusedAndTheServerCarriesOn) {
    TestServer server;
    server.registerDevice();
    const std::pair<QByteArray, const char*> cases[] = {
        {"this is no json", "1001"},
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "1001"},
        {"[1,2,3]", "1001"},
        {R"({"a":"1",})", "1001"},
        {R"({"api_login":"demo","api_app_key":"demo-key","device_id":"TEST-DEVICE"})", "1001"},
        {R"({"api_login":"demo","api_app_key":"demo-key","device_id":"TEST-DEVICE","method":"DropTables"})",
         "1004"},
        {R"({"api_login":"demo","api_app_key":"demo-key","device_id":"TEST-DEVICE","method":"DeskByID","id":"x"})",
         "1005"},
        {R"({"api_login":"demo","api_app_key":"demo-key","device_id":"TEST-DEVICE","method":"DeskByID"})",
         "1005"},
    };
    for (const auto& [request, code] : cases) {
        const JsonValue answer = parseAnswer(server.exchange(request));
        EXPECT_EQ(At(answer, u"status"_s), u"false"_s) << request.toStdString();
        EXPECT_EQ(At(answer, u"error_code"_s), QString::fromLatin1(code)) << request.toStdString();
        EXPECT_FALSE(At(answer, u"error_message"_s).isEmpty());
    }
    // After every refusal the same server still serves an ordinary request.
    EXPECT_EQ(At(server.call(u"Desks"_s), u"status"_s), u"true"_s);
}

TEST(ServerConnection, ARequestMayArriveInPiecesAndAnswersAreWindows1250) {
    TestServer server;
    const QByteArray request =
        (u"{"_s + kEnvelope + uR"(,"method":"RegisterClient","application_type":"bar"})"_s)
            .toUtf8();
    const QByteArray raw = server.exchange(request, 5);
    EXPECT_EQ(At(parseAnswer(raw), u"status"_s), u"true"_s);
    // "Čápa" in the code page, not in UTF-8.
    EXPECT_TRUE(raw.contains("\xC8\xE1pa"));
    EXPECT_FALSE(raw.contains("\xC4\x8C"));

    // UTF-8 from the terminal comes back intact.
    const JsonValue desk =
        server.call(u"CreateDesk"_s, uR"("name":"Terasa č. 2","created_by":"1")"_s);
    EXPECT_EQ(At(desk, u"desk.name"_s), u"Terasa č. 2"_s);
}

TEST(ServerConnection, OversizedAndLateRequestsAreRefused) {
    TestServer server({u"--request-timeout"_s, u"300"_s});
    server.registerDevice();
    // The body is 4 MiB of 'a' with no closing quote or brace, so only its size can end it, with
    // code 1002.
    QByteArray huge = "{\"note\":\"";
    huge += QByteArray(4 * 1024 * 1024, 'a');
    const JsonValue tooLarge = parseAnswer(server.exchange(huge));
    EXPECT_EQ(At(tooLarge, u"error_code"_s), u"1002"_s);

    // A peer that sends part of a request, and one that sends nothing at all.
    for (const QByteArray& sent : {QByteArray("{\"api_login\":"), QByteArray()}) {
        QTcpSocket slow;
        slow.connectToHost(server.address(), server.port());
        ASSERT_TRUE(slow.waitForConnected(5000));
        slow.write(sent);
        slow.waitForBytesWritten(1000);
        QByteArray answer;
        while (slow.state() == QAbstractSocket::ConnectedState && slow.waitForReadyRead(5000))
            answer += slow.readAll();
        // Picks up any bytes that arrived together with the close, after waitForReadyRead stopped.
        answer += slow.readAll();
        EXPECT_EQ(At(parseAnswer(answer), u"error_code"_s), u"1003"_s) << sent.toStdString();
        // The server, not the client, closed the connection.
        EXPECT_NE(slow.state(), QAbstractSocket::ConnectedState);
    }
}

TEST(ServerConnection, AnAnswerLargerThanTheSocketBuffersArrivesWhole) {
    const QTemporaryDir dir;
    TestServer server({u"--seed"_s, seedWithProducts(dir, 20000)});
    server.registerDevice();
    const QByteArray request = (u"{"_s + kEnvelope + uR"(,"method":"ProductsList"})"_s).toUtf8();
    const QByteArray raw = slowReaderExchange(server, request);
    // More than 5 MiB, which is many times the 4096-byte receive buffer, so the server has to
    // resume writing again and again.
    ASSERT_GT(raw.size(), 5 * 1024 * 1024);
    const JsonValue answer = parseAnswer(raw);
    const auto products = ElementsAt(answer, u"products"_s);
    // Each of the 20000 inserted products arrives, none cut off or dropped.
    EXPECT_EQ(std::count_if(products.begin(), products.end(),
                            [](const JsonValue& product) {
                                return At(product, u"name"_s).startsWith(u"Zkušební výrobek"_s);
                            }),
              20000);
}

TEST(ServerConnection, ConnectedTerminalsHearOfEveryDeskChange) {
    TestServer server;
    server.registerDevice();
    const QString desk =
        At(server.call(u"CreateDesk"_s, uR"("name":"Stůl 8","created_by":"1")"_s), u"desk.id"_s);
    QTcpSocket listener;
    // Notices come on the fixed port 3332, apart from the request port; the last log line checked
    // below announces it.
    listener.connectToHost(server.address(), 3332);
    ASSERT_TRUE(listener.waitForConnected(5000));
    // Takes whatever one readAll returns as a single notice, so it expects each notice to arrive
    // on its own.
    auto nextMessage = [&listener] {
        EXPECT_TRUE(listener.waitForReadyRead(5000));
        return parseAnswer(listener.readAll());
    };

    server.call(u"CloseDesk"_s,
                CloseDeskPairs(desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s), {}, u"VIP"_s));
    const JsonValue closed = nextMessage();
    EXPECT_EQ(At(closed, u"status"_s), u"true"_s);
    ASSERT_GE(closed.members().size(), 2u);
    // Member order matters: desk_name must come right after status.
    EXPECT_EQ(closed.members()[1].key, u"desk_name"_s);
    EXPECT_EQ(At(closed, u"desk_name"_s), u"Stůl 8"_s);
    EXPECT_EQ(At(closed, u"note"_s), u"VIP"_s);
    ASSERT_EQ(CountAt(closed, u"items"_s), 1u);
    EXPECT_EQ(At(closed, u"items.0.count"_s), u"2"_s);

    server.call(u"StornoProductInDesk"_s,
                u"\"desk_id\":\""_s + desk + u"\",\"order_item_id\":\""_s +
                    At(closed, u"items.0.id"_s) +
                    uR"(","user_id":"1","count":"1","price":"59","to_warehouse":"0")"_s);
    // Cancelling 1 of the 2 beers sends a fresh notice with count 1.
    EXPECT_EQ(At(nextMessage(), u"items.0.count"_s), u"1"_s);
}

TEST(ServerConnection, SigtermStopsCleanlyAndTheDataSurvivesARestart) {
    TestServer server;
    server.registerDevice();
    const QString desk =
        At(server.call(u"CreateDesk"_s, uR"("name":"Stůl 9","created_by":"1")"_s), u"desk.id"_s);
    server.call(u"CloseDesk"_s,
                CloseDeskPairs(desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"4"_s), {}, {}));
    ASSERT_TRUE(server.terminate()) << server.output().toStdString();
    EXPECT_TRUE(server.output().contains(u"Server končí"_s));

    server.start();
    // A restart on an existing file must not seed it again.
    EXPECT_FALSE(server.output().contains(u"Databáze naplněna"_s)); // not seeded twice
    const JsonValue desks = server.call(u"Desks"_s); // the device is still registered
    // Two desks: the one from the seed and the one created above.
    ASSERT_EQ(CountAt(desks, u"desks"_s), 2u);
    EXPECT_EQ(At(desks, u"desks.1.name"_s), u"Stůl 9"_s);
    // 4 beers at 59 each gives 236.
    EXPECT_EQ(At(desks, u"desks.1.sum_price"_s), u"236"_s);
}

TEST(ServerConnection, ReadingRequestsAreAnsweredWhileAWriterHoldsTheDatabase) {
    TestServer server;
    server.registerDevice();
    {
        // A named connection of the test's own, so it does not touch the default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"writer"_s);
        db.setDatabaseName(server.databasePath());
        ASSERT_TRUE(db.open());
        QSqlQuery writer(db);
        // BEGIN IMMEDIATE takes SQLite's write lock and keeps it until the ROLLBACK.
        ASSERT_TRUE(writer.exec(u"BEGIN IMMEDIATE"_s));
        ASSERT_TRUE(writer.exec(u"UPDATE desks SET note = 'rozepsáno' WHERE id = 1"_s));
        const JsonValue desks = server.call(u"Desks"_s);
        EXPECT_EQ(At(desks, u"status"_s), u"true"_s);
        // The server still answers, and it does not see the note that was never committed.
        EXPECT_EQ(At(desks, u"desks.0.note"_s), QString());
        ASSERT_TRUE(writer.exec(u"ROLLBACK"_s));
    }
    // Called after the block, once db and writer are destroyed and the connection is no longer in
    // use.
    QSqlDatabase::removeDatabase(u"writer"_s);
}

TEST(ServerLog, LinesBeginWithTheLocalTimeToTheMillisecond) {
    // A fixed zone makes local time and the server's timestamps agree.
    const ScopedEnv zone("TZ", u"Europe/Prague"_s);
    const QDateTime before = QDateTime::currentDateTime();
    TestServer server;
    const QDateTime after = QDateTime::currentDateTime();
    const QStringList lines = server.output().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        // The 23 characters are 10 for the date, 1 for 'T', 8 for the time, 1 for the dot and 3
        // for the milliseconds.
        const QDateTime time = QDateTime::fromString(line.left(23), Qt::ISODateWithMs);
        ASSERT_TRUE(time.isValid()) << line.toStdString();
        EXPECT_EQ(line.mid(23, 1), u" "_s) << line.toStdString();
        // Every line must have been written between server start and the point where the
        // constructor returned.
        EXPECT_GE(time, before) << line.toStdString();
        EXPECT_LE(time, after) << line.toStdString();
    }
    // Startup ends with the announcement of the notice port.
    EXPECT_TRUE(lines.last().endsWith(u"oznámení na portu 3332"_s));
}
