/*
 * Sends 3 000 CloseDesk calls from a second thread, ten rounds over 300 desks. Meanwhile the main
 * thread reads the notification stream from port 3332, splits it into messages and decodes each
 * from CP1250. Round r sets the desk's item count to r, so a message with count 10 is that desk's
 * last change. The test compares when that message arrives with when its call was answered.
 */
#include "TerminalJson.h"
#include "TestServer.h"
#include "data/JsonScanner.h"
#include "platform/Cp1250.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kDesks = 300;
constexpr int kRounds = 10; // 3 000 changes

} // namespace

// 3 000 changes on 300 desks while a terminal listens: each desk's last change reaches it
// within a second of being accepted.
TEST(ServerNotificationLoad, EveryDesksLastChangeArrivesWithinASecond) {
    TestServer server;
    server.registerDevice();
    std::vector<QString> desks;
    for (int d = 0; d < kDesks; ++d)
        desks.push_back(At(server.call(u"CreateDesk"_s, u"\"name\":\"Stůl "_s + QString::number(d) +
                                                            u"\",\"created_by\":\"2\""_s),
                           u"desk.id"_s));
    QTcpSocket listener;
    listener.connectToHost(server.address(), 3332);
    ASSERT_TRUE(listener.waitForConnected(5000));

    QElapsedTimer clock;
    clock.start();
    std::mutex lock;
    // Written by the sender thread, so it is guarded by lock; it is read only after join.
    std::map<QString, qint64> lastAccepted; // desk → when its last change was answered
    std::atomic<bool> sent = false;
    std::thread sender([&] {
        for (int round = 1; round <= kRounds; ++round)
            for (const QString& desk : desks) {
                const JsonValue answer = server.call(
                    u"CloseDesk"_s,
                    CloseDeskPairs(
                        desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, QString::number(round)), {}, {}));
                EXPECT_EQ(At(answer, u"status"_s), u"true"_s);
                if (round == kRounds) {
                    const std::lock_guard guard(lock);
                    lastAccepted[desk] = clock.elapsed();
                }
            }
        sent = true;
    });

    JsonStreamSplitter splitter(16 * 1024 * 1024);
    std::map<QString, qint64> arrived; // desk → when its last change was heard
    QElapsedTimer deadline;
    deadline.start();
    // Reads until every desk's last change has arrived or two minutes pass. The 100 ms wait lets
    // the loop keep checking the deadline.
    while (static_cast<int>(arrived.size()) < kDesks && deadline.elapsed() < 120000) {
        if (!listener.waitForReadyRead(100))
            continue;
        for (const QByteArray& message : splitter.feed(listener.readAll())) {
            const std::optional<JsonValue> value = JsonValue::parse(cp1250::decode(message));
            ASSERT_TRUE(value);
            // try_emplace keeps the first arrival if the same count is heard again for a desk.
            if (At(*value, u"items.0.count"_s) == QString::number(kRounds))
                arrived.try_emplace(At(*value, u"desk_id"_s), clock.elapsed());
        }
    }
    // After join the sender no longer writes lastAccepted, so the loop below reads it without the
    // lock.
    sender.join();
    ASSERT_TRUE(sent);
    ASSERT_EQ(static_cast<int>(arrived.size()), kDesks);
    qint64 worst = 0;
    for (const auto& [desk, at] : arrived)
        worst = std::max(worst, at - lastAccepted[desk]);
    EXPECT_LE(worst, 1000) << "the slowest desk's last change took " << worst << " ms";
}
