/*
 * Checks that a desk closed from a second terminal reaches the first one as a notification
 * carrying that desk's lines and note. This process signs in against an E2eServer, creates a desk
 * and installs broadcast hooks that report that desk as the one open here. It then opens the
 * broadcast session and waits until the server has taken its listener. Only after that does it run
 * the command-line tool as a separate process, first to register and then to close the desk with
 * one line and a note. The RefreshSezOffline hook records what was pushed, and WaitFor pumps the
 * Qt event loop until that record fills.
 */
#include "E2eServer.h"
#include "ProgramRun.h"
#include "TerminalSession.h"
#include "TestSupport.h"
#include "api/BroadcastNotifications.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Polls the condition, letting queued Qt events run for up to 20 ms and then sleeping 5 ms each
// round, so socket signals on this thread are delivered while waiting; with the default timeout it
// gives up after about 10 s.
bool WaitFor(const std::function<bool()>& aCondition, int aTimeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!aCondition() && timer.elapsed() < aTimeoutMs) {
        // Without this call the broadcast socket's signals would never be delivered, because the
        // test itself holds the only event loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // The condition is checked once more, so one that turns true just as time runs out still
    // counts as met.
    return aCondition();
}

} // namespace

// This process is the terminal with "Stůl 3" open; a second terminal (the command-line tool,
// its own process) closes that desk with new lines; the first one receives them.
TEST(Notifications, ASecondTerminalSeesTheDeskTheFirstOneCloses) {
    E2eServer server(QStringLiteral("127.0.24.2"));
    e2e::UseServer(server.address());
    QString error;
    ASSERT_TRUE(e2e::SignIn(QStringLiteral("2222"), error)) << error.toStdString();
    TClientRequestDesks desks;
    ASSERT_TRUE(desks.ExecuteCreate(QStringLiteral("Stůl 3"), GetUser().ID));
    const int desk = desks.Response.Desk->ID;

    QStringList pushedNames;
    QStringList pushedLines;
    QString pushedNote;
    TBroadcastHooks hooks;
    // Both hooks report "Stůl 3", the same name as the desk created above, as open on this
    // terminal; the assertions below expect that to route the push into RefreshSezOffline.
    hooks.IsDeskOpen = [] { return true; };
    hooks.OpenDeskName = [] { return QStringLiteral("Stůl 3"); };
    // Names pile up across pushes, and the test reads the first one; lines and note are
    // overwritten, so only the latest push's content is checked.
    hooks.RefreshSezOffline = [&](const TClientRequestDeskItems& aPushed, const QString& aName) {
        pushedNames << aName;
        pushedLines.clear();
        // Each line is recorded as name×count; a count of 2 is formatted by QString::number(2.0)
        // as "2", giving "Tmavý ležák 0,5 l×2".
        for (const auto& line : *aPushed.Response.OrderItems)
            pushedLines << line->Name.str() + u'×' + QString::number(double(line->Count));
        pushedNote = aPushed.Response.Note;
    };
    SetBroadcastHooks(hooks);
    // Clears the hooks on every exit, including a failed ASSERT, so later tests in this process do
    // not inherit them.
    const ScopedReset removeHook([] { SetBroadcastHooks({}); });
    ASSERT_TRUE(BroadcastClientAPI().OpenBroadcastSession());
    // Both waits must pass before the other terminal closes the desk; a push sent before the
    // server holds this listener would be missed.
    ASSERT_TRUE(WaitFor([] { return BroadcastClientAPI().BcastSocketActive(); }));
    ASSERT_TRUE(WaitFor([&] { return server.listenersTaken() >= 1; }));

    // The temporary folder serves as the other terminal's working directory and holds its key
    // file; it is deleted when the test ends.
    QTemporaryDir otherTerminal;
    const QString keyFile = otherTerminal.filePath(QStringLiteral("api.key"));
    QFile key(keyFile);
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("demo-key\n");
    key.close();
    const QStringList target = {QStringLiteral("--server"),   server.address(),
                                QStringLiteral("--login"),    QStringLiteral("demo"),
                                QStringLiteral("--key-file"), keyFile};
    // Registration has to succeed before CloseDesk, which runs with the same server, login and key
    // file.
    ASSERT_EQ(RunProgram(QStringLiteral(TAVERNICA_CLI_PATH),
                         target + QStringList{QStringLiteral("RegisterClient")},
                         otherTerminal.path())
                  .exitCode,
              0);
    // Closes the desk created above with one line of count 2, no discounts and a note; the
    // assertions after the wait expect exactly these values back.
    const ProgramRun close = RunProgram(
        QStringLiteral(TAVERNICA_CLI_PATH),
        target +
            QStringList{QStringLiteral("CloseDesk"), QStringLiteral("id=%1").arg(desk),
                        QStringLiteral(R"(items=[{"product_id":"3","name":"Tmavý ležák 0,5 l",)"
                                       R"("price":"55","count":"2"}])"),
                        QStringLiteral("discounts=[]"), QStringLiteral("note=bez pěny"),
                        QStringLiteral("user_id=2")},
        otherTerminal.path());
    ASSERT_EQ(close.exitCode, 0) << close.err.toStdString();

    // Waits until at least one push has arrived, with the default timeout of about 10 s.
    ASSERT_TRUE(WaitFor([&] { return !pushedNames.isEmpty(); }));
    EXPECT_EQ(pushedNames.first(), QStringLiteral("Stůl 3"));
    EXPECT_EQ(pushedLines, QStringList{QStringLiteral("Tmavý ležák 0,5 l×2")});
    EXPECT_EQ(pushedNote, QStringLiteral("bez pěny"));

    // Sign-in filled the global user and restaurant data, and these calls clear it for the next
    // test in the process.
    GetUser().ClearData();
    GetRestaurant().ClearData();
}
