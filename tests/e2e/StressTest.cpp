/*
 * Starts one server and four stress-terminal processes that work on it at the same time, then
 * reads each one's output in turn. Every "ORDER id total lines" line goes into a map keyed by
 * order ID, so a duplicate ID from any terminal is caught. After that the test signs in itself and
 * checks that the server's not-closed orders match the map one for one and that the day's sums add
 * up to their totals. Each child gets its own temporary working folder and machine store file, and
 * it is killed if the test process dies.
 */
#include "E2eServer.h"
#include "TerminalSession.h"
#include "api/ClientRequestOrders.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <sys/prctl.h>

namespace {

// With 50 rounds each, 4 terminals must report 200 distinct orders.
constexpr int kTerminals = 4;
constexpr int kRounds = 50;

// Holds what a terminal reported for one order: its total and its number of lines.
struct Paid {
    Extended total = 0;
    size_t lines = 0;
};

} // namespace

// Four terminals, each its own process, open, close and pay their own desks at the same time.
TEST(Stress, FourTerminalsPayingTheirDesksLoseNothing) {
    E2eServer server(QStringLiteral("127.0.24.3"));

    // The fourth terminal reuses code "1111", so two terminals are signed in as the same user at
    // once.
    const QStringList codes = {QStringLiteral("1111"), QStringLiteral("2222"),
                               QStringLiteral("3333"), QStringLiteral("1111")};
    // folders is declared before terminals, so the processes are destroyed before their folders
    // are removed.
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (int t = 0; t < kTerminals; ++t) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(folders.back()->path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A separate machine.ini per terminal keeps the four processes from sharing one store
        // file.
        environment.insert(QStringLiteral("TAVERNICA_MACHINE_STORE"),
                           folders.back()->filePath(QStringLiteral("machine.ini")));
        process->setProcessEnvironment(environment);
        // The modifier runs in the child before exec; the kernel sends it SIGKILL when its parent
        // dies, so no terminal outlives a crashed test.
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process->start(QStringLiteral(TAVERNICA_STRESS_TERMINAL_PATH),
                       {server.address(), QStringLiteral("T%1").arg(t + 1),
                        QString::number(kRounds), codes[t]});
        terminals.push_back(std::move(process));
    }

    std::map<int, Paid> paid;
    for (int t = 0; t < kTerminals; ++t) {
        QProcess& terminal = *terminals[t];
        // Each terminal gets up to 240 s; they are waited for in order, so a slow first terminal
        // shortens no other's wait.
        ASSERT_TRUE(terminal.waitForFinished(240000)) << "terminal " << t + 1 << " did not finish";
        const QString out = QString::fromUtf8(terminal.readAllStandardOutput());
        ASSERT_EQ(terminal.exitCode(), 0) << out.toStdString();
        // SkipEmptyParts drops the empty piece after the last newline, so exactly kRounds lines
        // means every round printed ORDER and none printed FAIL.
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), kRounds) << out.toStdString();
        for (const QString& line : lines) {
            const QStringList fields = line.split(u' ');
            ASSERT_EQ(fields.size(), 4) << line.toStdString();
            // emplace leaves the first report in place and returns false in .second when the ID is
            // already present.
            const bool fresh =
                paid.emplace(fields[1].toInt(), Paid{fields[2].toDouble(), fields[3].toULongLong()})
                    .second;
            EXPECT_TRUE(fresh) << "order " << fields[1].toStdString() << " reported twice";
        }
    }
    // 4 × 50 = 200 distinct IDs.
    ASSERT_EQ(paid.size(), size_t(kTerminals * kRounds));

    // What the server holds for the day is exactly what the terminals were told.
    e2e::UseServer(server.address());
    QString error;
    ASSERT_TRUE(e2e::SignIn(QStringLiteral("1111"), error)) << error.toStdString();
    TClientRequestOrders orders;
    ASSERT_TRUE(orders.ExecuteListNotClosed());
    ASSERT_TRUE(orders.Response.Status);
    // An equal count, together with the find below, means the server holds no order a terminal was
    // not told of and lacks none that was reported.
    ASSERT_EQ(orders.Response.Orders->size(), paid.size());
    Extended sum = 0;
    for (const auto& order : *orders.Response.Orders) {
        const auto reported = paid.find(order->ID);
        ASSERT_NE(reported, paid.end()) << "order " << order->ID << " no terminal paid";
        EXPECT_EQ(order->Total, reported->second.total) << "order " << order->ID;
        ASSERT_TRUE(order->Items);
        EXPECT_EQ(order->Items->size(), reported->second.lines) << "order " << order->ID;
        sum += order->Total;
    }
    ASSERT_TRUE(orders.ExecuteSumOrdersToByClose());
    EXPECT_EQ(orders.Response.SumComplete, sum);
    // Every round paid either cash or card, so the two sums together must equal the whole, and
    // nothing is left unpaid.
    EXPECT_EQ(orders.Response.SumCash + orders.Response.SumCreditCard, sum);
    EXPECT_EQ(orders.Response.SumNotPayed, 0);

    // Drops the signed-in user and restaurant data held by this test process.
    GetUser().ClearData();
    GetRestaurant().ClearData();
}
