/*
 * Races concurrent payments against repeated day closings on one test server. It checks that no
 * closing loses or double-counts an order. Three threads each pay twelve tables through payTables
 * while the main thread calls CloseNewOrders, and closingOf turns each answer into a Closing.
 * After one last closing, the test reads closures, orders and order_payments from the server's
 * SQLite file and compares every answered sum with what the database assigned to that closure.
 */
#include "TerminalJson.h"
#include "TestServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// One paid order and the total the test expects it to add to some closing.
struct Paid {
    int orderId = 0;
    long long total = 0;
};

// One till: opens a table, sends a line, pays it, again and again; some payments split.
std::vector<Paid> payTables(const TestServer& server, int till, int tables) {
    const QString device = u"TILL-"_s + QString::number(till);
    std::vector<Paid> paid;
    for (int n = 1; n <= tables; ++n) {
        const QString name = u"T"_s + QString::number(till) + u'-' + QString::number(n);
        const QString desk =
            At(server.callFrom(device, u"CreateDesk"_s,
                               u"\"name\":\""_s + name + u"\",\"created_by\":\"2\""_s),
               u"desk.id"_s);
        // The count cycles 2, 3, 1 as n goes 1, 2, 3, and the total is 59 times it, so table 2
        // pays 177.
        const QString count = QString::number(1 + n % 3);
        server.callFrom(device, u"CloseDesk"_s,
                        CloseDeskPairs(desk, ItemJson(0, 1, u"Ležák"_s, u"59"_s, count), {}, {}));
        const long long total = 59LL * (1 + n % 3);
        const QString method = n % 2 ? u"CASH"_s : u"CREDIT_CARD"_s;
        QString pairs = uR"("desk_id":")"_s + desk +
                        uR"(","order_type":"NORMAL","payment_method":")"_s + method +
                        uR"(","note":"","created_by":"2")"_s;
        // Every third table splits its payment into 50 cash and the rest in tickets. Table 3
        // totals 59, giving 50 cash and 9 tickets. This needs each total to be at least 50, and
        // the smallest is 59.
        if (n % 3 == 0)
            pairs +=
                uR"(,"payments":[{"method":"CASH","amount":"50"},{"method":"TICKET","amount":")"_s +
                QString::number(total - 50) + uR"("}])"_s;
        const JsonValue answer = server.callFrom(device, u"CreateOrderByDesk"_s, pairs);
        EXPECT_EQ(At(answer, u"status"_s), u"true"_s)
            << At(answer, u"error_message"_s).toStdString();
        paid.push_back({At(answer, u"order.id"_s).toInt(), total});
    }
    return paid;
}

// Sums from one closing answer, or the same sums rebuilt from the database; stored rows fill only
// complete and orders.
struct Closing {
    long long complete = 0, cash = 0, card = 0, vouchers = 0;
    int orders = 0;
};

Closing closingOf(const JsonValue& answer) {
    EXPECT_EQ(At(answer, u"status"_s), u"true"_s);
    return {At(answer, u"sum_complete"_s).toLongLong(), At(answer, u"sum_cash"_s).toLongLong(),
            At(answer, u"sum_credit_card"_s).toLongLong(),
            At(answer, u"sum_food_vouchers"_s).toLongLong(), At(answer, u"orders_count"_s).toInt()};
}

} // namespace

// Three tills pay tables while a fourth closes the day again and again. Every closing answers
// the sums of exactly the orders it put into itself, and every paid order is in one closing.
TEST(ClosingRace, EachClosingAnswersTheOrdersItClosed) {
    TestServer server;
    for (int till = 1; till <= 4; ++till)
        server.registerDevice(u"TILL-"_s + QString::number(till));

    // Filled by each till thread once it has paid all its tables, under paidLock.
    std::vector<Paid> paid;
    std::mutex paidLock;
    std::vector<std::thread> tills;
    for (int till = 1; till <= 3; ++till)
        tills.emplace_back([&, till] {
            const std::vector<Paid> mine = payTables(server, till, 12);
            const std::lock_guard lock(paidLock);
            paid.insert(paid.end(), mine.begin(), mine.end());
        });
    std::vector<Closing> closings;
    // Fifteen closings 40 ms apart run while the tills still pay, so closings fall between
    // payments.
    for (int round = 0; round < 15; ++round) {
        closings.push_back(
            closingOf(server.callFrom(u"TILL-4"_s, u"CloseNewOrders"_s, uR"("user_id":"1")"_s)));
        QThread::msleep(40);
    }
    for (std::thread& till : tills)
        till.join();
    // After the tills have joined, this closing takes whatever was paid after the last raced one.
    closings.push_back(
        closingOf(server.callFrom(u"TILL-4"_s, u"CloseNewOrders"_s, uR"("user_id":"1")"_s)));

    // The closings as the database holds them, in the order they were made.
    QSqlDatabase database = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"race"_s);
    database.setDatabaseName(server.databasePath());
    ASSERT_TRUE(database.open());
    {
        QSqlQuery orders(database);
        // The left join keeps closures with no orders, so an empty closing still yields a row with
        // count 0 and sum 0.
        ASSERT_TRUE(orders.exec(
            u"SELECT c.id, COUNT(o.id), COALESCE(SUM(o.total), 0) FROM closures c "
            u"LEFT JOIN orders o ON o.closure_id = c.id GROUP BY c.id ORDER BY c.id"_s));
        std::vector<Closing> stored;
        while (orders.next())
            stored.push_back({orders.value(2).toLongLong(), 0, 0, 0, orders.value(1).toInt()});
        QSqlQuery parts(database);
        ASSERT_TRUE(
            parts.exec(u"SELECT o.closure_id, p.method, SUM(p.amount) FROM order_payments p "
                       u"JOIN orders o ON o.id = p.order_id GROUP BY o.closure_id, p.method"_s));
        std::map<int, std::map<QString, long long>> byMethod;
        // A method a closure never saw gets no entry, so operator[] below reads it as 0.
        while (parts.next())
            byMethod[parts.value(0).toInt()][parts.value(1).toString()] =
                parts.value(2).toLongLong();

        // One stored closure per answer: even an empty closing must create a row.
        ASSERT_EQ(stored.size(), closings.size());
        long long closedTotal = 0;
        int closedOrders = 0;
        int closingsWithOrders = 0;
        for (size_t i = 0; i < closings.size(); ++i) {
            SCOPED_TRACE(i);
            // Closure ids are assumed to start at 1 and follow the order of the calls.
            const int closureId = static_cast<int>(i) + 1;
            EXPECT_EQ(closings[i].complete, stored[i].complete);
            EXPECT_EQ(closings[i].orders, stored[i].orders);
            EXPECT_EQ(closings[i].cash, byMethod[closureId][u"CASH"_s]);
            EXPECT_EQ(closings[i].card, byMethod[closureId][u"CREDIT_CARD"_s]);
            EXPECT_EQ(closings[i].vouchers, byMethod[closureId][u"TICKET"_s]);
            // Cash, card and vouchers together must make up the full sum.
            EXPECT_EQ(closings[i].complete,
                      closings[i].cash + closings[i].card + closings[i].vouchers);
            closedTotal += closings[i].complete;
            closedOrders += closings[i].orders;
            closingsWithOrders += closings[i].orders > 0;
        }
        // Fewer than two closings with orders would mean the closings never overlapped the
        // payments.
        EXPECT_GE(closingsWithOrders, 2) << "the closings raced the payments";
        long long paidTotal = 0;
        for (const Paid& order : paid)
            paidTotal += order.total;
        // 3 tills times 12 tables gives 36 orders, and all closings together must hold exactly
        // their count and total.
        EXPECT_EQ(paid.size(), 36u);
        EXPECT_EQ(closedOrders, static_cast<int>(paid.size()));
        EXPECT_EQ(closedTotal, paidTotal);
        QSqlQuery open(database);
        // After the final closing, no order may be left with closure_id 0.
        ASSERT_TRUE(open.exec(u"SELECT COUNT(*) FROM orders WHERE closure_id = 0"_s) &&
                    open.next());
        EXPECT_EQ(open.value(0).toInt(), 0);
    }
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"race"_s);
}
