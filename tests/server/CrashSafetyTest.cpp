// The server killed (SIGKILL) while four terminals open, close and pay their desks at once:
// after a restart, what got an accepted answer is there, nothing is there in part, and the
// file is sound.
#include "ServerProcess.h"
#include "TerminalJson.h"
#include "TestServer.h"
#include "platform/Cp1250.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// 127.0.42.x: this suite's own block.
const QString kAddress = u"127.0.42.1"_s;
constexpr int kTerminals = 4;
constexpr int kLinesPerDesk = 3;

enum class Step { Create, Close, Pay };

// One request of a terminal and what came back.
struct Sent {
    Step step;
    QString deskName;
    int deskId = 0;
    bool accepted = false; // an answer with "status" true arrived
    int orderId = 0;
    QString total;
};

struct TerminalRun {
    std::vector<Sent> sent;
    QString refusal; // an answer that refused, which a sound run never gets
};

// The whole answer, or none when the connection ended first.
std::optional<JsonValue> Exchange(const QString& aText) {
    QTcpSocket socket;
    socket.connectToHost(kAddress, 3333);
    if (!socket.waitForConnected(3000))
        return std::nullopt;
    socket.write(aText.toUtf8());
    if (!socket.waitForBytesWritten(3000))
        return std::nullopt;
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(15000))
        answer += socket.readAll();
    answer += socket.readAll();
    return JsonValue::parse(cp1250::decode(answer));
}

std::optional<JsonValue> Call(int aTerminal, const QString& aMethod, const QString& aPairs = {}) {
    QString text =
        uR"({"api_login":"demo","api_app_key":"demo-key","device_id":"CRASH-TERMINAL-)"_s +
        QString::number(aTerminal) + uR"(","method":")"_s + aMethod +
        uR"(","hash":"","application_type":"bar","app_ver":"1.0.0.1")"_s;
    if (!aPairs.isEmpty())
        text += u',' + aPairs;
    return Exchange(text + u'}');
}

const QString kLines = ItemJson(0, 1, u"Ležák"_s, u"59"_s, u"2"_s) + u',' +
                       ItemJson(0, 36, u"Svíčková"_s, u"229"_s, u"1"_s, u"%"_s, u"10"_s) + u',' +
                       ItemJson(0, 26, u"Espresso"_s, u"49"_s, u"1"_s);

// Opens, closes and pays desks until a request gets no answer.
void RunTerminal(int aTerminal, const QString& aLeg, std::atomic<int>& aAccepted,
                 TerminalRun& aRun) {
    for (int round = 1;; ++round) {
        for (const Step step : {Step::Create, Step::Close, Step::Pay}) {
            Sent sent;
            sent.step = step;
            sent.deskName =
                aLeg + u'-' + QString::number(aTerminal) + u'-' + QString::number(round);
            if (step != Step::Create)
                sent.deskId = aRun.sent.back().deskId;
            const QString desk = QString::number(sent.deskId);
            std::optional<JsonValue> answer;
            switch (step) {
            case Step::Create:
                answer = Call(aTerminal, u"CreateDesk"_s,
                              uR"("name":")"_s + sent.deskName + uR"(","created_by":"2")"_s);
                break;
            case Step::Close:
                answer = Call(aTerminal, u"CloseDesk"_s, CloseDeskPairs(desk, kLines, {}, {}));
                break;
            case Step::Pay:
                answer = Call(
                    aTerminal, u"CreateOrderByDesk"_s,
                    uR"("desk_id":")"_s + desk +
                        uR"(","order_type":"NORMAL","payment_method":"CASH","note":"","created_by":"2")"_s);
                break;
            }
            if (answer && At(*answer, u"status"_s) != u"true")
                aRun.refusal = answer->toJson();
            sent.accepted = answer && At(*answer, u"status"_s) == u"true";
            if (sent.accepted && step == Step::Create)
                sent.deskId = At(*answer, u"desk.id"_s).toInt();
            if (sent.accepted && step == Step::Pay) {
                sent.orderId = At(*answer, u"order.id"_s).toInt();
                sent.total = At(*answer, u"order.total"_s);
            }
            aRun.sent.push_back(sent);
            if (!sent.accepted)
                return;
            ++aAccepted;
        }
    }
}

// What the file holds, read by a connection of the test's own after the server died.
struct Stored {
    QString integrity;
    QString journalMode;                           // kept in the file once the server set it
    std::map<QString, int> desks;                  // name -> id
    std::map<int, std::map<int, int>> itemsByDesk; // desk -> order id (0: on the desk) -> lines
    std::map<int, std::pair<int, QString>> orders; // id -> desk, total
};

Stored ReadStored(const QString& aPath) {
    Stored stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"crash-check"_s);
        db.setDatabaseName(aPath);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(u"PRAGMA integrity_check"_s));
        while (q.next())
            stored.integrity += q.value(0).toString();
        EXPECT_TRUE(q.exec(u"PRAGMA journal_mode"_s) && q.next());
        stored.journalMode = q.value(0).toString();
        EXPECT_TRUE(q.exec(u"SELECT id, name FROM desks"_s));
        while (q.next())
            stored.desks[q.value(1).toString()] = q.value(0).toInt();
        EXPECT_TRUE(q.exec(u"SELECT desk_id, order_id, COUNT(*) FROM items GROUP BY 1, 2"_s));
        while (q.next())
            stored.itemsByDesk[q.value(0).toInt()][q.value(1).toInt()] = q.value(2).toInt();
        EXPECT_TRUE(q.exec(u"SELECT id, desk_id, total FROM orders"_s));
        while (q.next())
            stored.orders[q.value(0).toInt()] = {q.value(1).toInt(), q.value(2).toString()};
    }
    QSqlDatabase::removeDatabase(u"crash-check"_s);
    return stored;
}

} // namespace

// Each leg kills the server after another number of accepted answers, on the same file.
TEST(ServerCrashSafety, AKilledServerKeepsEveryAcceptedRequestAndNothingInPart) {
    QTemporaryDir dir;
    const QString database = dir.filePath(u"server.sqlite"_s);
    ServerProcess server({QString::fromUtf8(TAVERNICA_SERVER_PATH),
                          kAddress,
                          3333,
                          database,
                          QString::fromUtf8(TAVERNICA_DEMO_SEED),
                          dir.path(),
                          {}});
    server.start();
    for (int t = 1; t <= kTerminals; ++t) {
        const std::optional<JsonValue> registered = Call(t, u"RegisterClient"_s);
        ASSERT_TRUE(registered && At(*registered, u"status"_s) == u"true");
    }

    QString expectedTotal; // every desk gets the same lines
    for (const int killAfter : {1, 9, 40, 120}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " accepted answers");
        const QString leg = u"K"_s + QString::number(killAfter);
        std::atomic<int> accepted = 0;
        std::vector<TerminalRun> runs(kTerminals);
        std::vector<std::thread> terminals;
        for (int t = 0; t < kTerminals; ++t)
            terminals.emplace_back(RunTerminal, t + 1, leg, std::ref(accepted), std::ref(runs[t]));
        while (accepted < killAfter && server.running())
            std::this_thread::yield();
        server.kill();
        for (std::thread& terminal : terminals)
            terminal.join();

        const Stored stored = ReadStored(database);
        EXPECT_EQ(stored.integrity, u"ok"_s);
        EXPECT_EQ(stored.journalMode, u"wal"_s);
        int answered = 0;
        for (const TerminalRun& run : runs) {
            EXPECT_TRUE(run.refusal.isEmpty()) << run.refusal.toStdString();
            ASSERT_FALSE(run.sent.empty());
            EXPECT_FALSE(run.sent.back().accepted); // the kill ended every terminal's run
            for (const Sent& sent : run.sent) {
                if (!sent.accepted)
                    continue;
                ++answered;
                const std::string name = sent.deskName.toStdString();
                switch (sent.step) {
                case Step::Create:
                    EXPECT_TRUE(stored.desks.contains(sent.deskName)) << name;
                    break;
                case Step::Close: {
                    // All its lines, on the desk or, when the unanswered payment went through,
                    // in its order.
                    const auto items = stored.itemsByDesk.find(sent.deskId);
                    ASSERT_NE(items, stored.itemsByDesk.end()) << name;
                    ASSERT_EQ(items->second.size(), 1u) << name;
                    EXPECT_EQ(items->second.begin()->second, kLinesPerDesk) << name;
                    break;
                }
                case Step::Pay: {
                    const auto order = stored.orders.find(sent.orderId);
                    ASSERT_NE(order, stored.orders.end()) << name;
                    EXPECT_EQ(order->second.first, sent.deskId) << name;
                    EXPECT_EQ(order->second.second.toDouble(), sent.total.toDouble()) << name;
                    if (expectedTotal.isEmpty())
                        expectedTotal = sent.total;
                    EXPECT_EQ(sent.total, expectedTotal) << name;
                    const std::map<int, int> lines{{sent.orderId, kLinesPerDesk}};
                    EXPECT_EQ(stored.itemsByDesk.at(sent.deskId), lines) << name;
                    break;
                }
                }
            }
            // The one request that got no answer is there whole or not at all.
            const Sent& last = run.sent.back();
            const std::string name = last.deskName.toStdString();
            const auto desk = stored.desks.find(last.deskName);
            if (last.step == Step::Create || desk == stored.desks.end())
                continue;
            const auto items = stored.itemsByDesk.find(desk->second);
            if (items == stored.itemsByDesk.end()) {
                EXPECT_EQ(last.step, Step::Close) << name; // only its close may be missing
                continue;
            }
            ASSERT_EQ(items->second.size(), 1u) << name;
            EXPECT_EQ(items->second.begin()->second, kLinesPerDesk) << name;
            const int orderId = items->second.begin()->first;
            if (orderId != 0) {
                EXPECT_EQ(last.step, Step::Pay) << name;
                ASSERT_TRUE(stored.orders.contains(orderId)) << name;
                EXPECT_EQ(stored.orders.at(orderId).first, desk->second) << name;
                if (!expectedTotal.isEmpty()) {
                    EXPECT_EQ(stored.orders.at(orderId).second.toDouble(), expectedTotal.toDouble())
                        << name;
                }
            }
        }
        EXPECT_GE(answered, killAfter);

        // No order without its lines, from this leg or an earlier one.
        for (const auto& [id, order] : stored.orders) {
            const auto items = stored.itemsByDesk.find(order.first);
            ASSERT_NE(items, stored.itemsByDesk.end()) << "order " << id;
            EXPECT_EQ(items->second, (std::map<int, int>{{id, kLinesPerDesk}})) << "order " << id;
        }

        // It comes back on the same file and serves what it holds.
        server.start();
        const std::optional<JsonValue> open = Call(1, u"ListNotClosedOrders"_s);
        ASSERT_TRUE(open && At(*open, u"status"_s) == u"true");
        EXPECT_EQ(CountAt(*open, u"orders"_s), stored.orders.size());
    }
}
