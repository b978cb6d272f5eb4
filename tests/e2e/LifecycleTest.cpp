#include "E2eTerminal.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/BroadcastNotifications.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestDeskItems.h"
#include "api/bill/DeskOperations.h"
#include "backoffice/Timeline.h"
#include "core/Clock.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/order/FrameOrder.h"
#include "shell/FormMain.h"
#include "shell/MainLifecycle.h"
#include "signin/users/UserIcons.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kLager = 1;
constexpr double kFiveMinutes = 5 * 60;

QStringList Actions(const TTimeline& aTimeline) {
    QStringList actions;
    for (const TChange& change : aTimeline.Entries())
        actions << change.action;
    return actions;
}

struct ScopedFixedClock {
    ScopedFixedClock() { Clock::SetFixed(Clock::Now()); }
    ~ScopedFixedClock() { Clock::Reset(); }
};

} // namespace

// The server goes away and comes back on the same address; the ten-second watchdog opens
// the notification connection again and pushed tables reach the terminal once more.
TEST(Lifecycle, TheWatchdogReconnectsTheNotificationsAfterTheServerRestarts) {
    E2eTerminal terminal(QStringLiteral("127.0.0.151"));
    terminal.start();
    ASSERT_TRUE(WaitUntil([&] { return BroadcastClientAPI().BcastSocketActive(); }, 5000));
    QTimer& watchdog = terminal.form().Lifecycle().TimerBroadcastActivityCHeck;
    EXPECT_EQ(10000, watchdog.interval());
    EXPECT_TRUE(watchdog.isActive());

    terminal.server().stop();
    ASSERT_TRUE(WaitUntil([&] { return !BroadcastClientAPI().BcastSocketActive(); }, 5000));
    // Ticks while the server is away change nothing and do no harm.
    terminal.form().Lifecycle().TimerBroadcastActivityCHeckTimer();
    QTest::qWait(300);
    EXPECT_FALSE(BroadcastClientAPI().BcastSocketActive());

    terminal.server().start();
    watchdog.setInterval(50); // the real timer, without waiting ten seconds for it
    ASSERT_TRUE(WaitUntil([&] { return BroadcastClientAPI().BcastSocketActive(); }, 5000));
    ASSERT_TRUE(WaitUntil([&] { return terminal.server().listenersTaken() >= 1; }, 5000));

    QStringList pushed;
    TBroadcastHooks hooks;
    hooks.IsDeskOpen = [] { return true; };
    hooks.OpenDeskName = [] { return QStringLiteral("12"); };
    hooks.RefreshSezOffline = [&pushed](const TClientRequestDeskItems&, const QString& aName) {
        pushed << aName;
    };
    SetBroadcastHooks(hooks);
    const ScopedReset removeHook([] { SetBroadcastHooks({}); });
    terminal.openTable(QStringLiteral("12"));
    ASSERT_NE(nullptr, terminal.form().Desk().GetDesk());
    terminal.addProduct(kLager, 1);
    terminal.form().Desk().CloseDesk(false);
    ASSERT_TRUE(WaitUntil([&] { return !pushed.isEmpty(); }, 5000));
    EXPECT_EQ(QStringLiteral("12"), pushed.first());
}

// Time runs on the clock seam: the synchronisation timer ticks every second for real, but
// the five minutes pass at once.
TEST(Lifecycle, FiveQuietMinutesRefreshTheCatalogueAndSendTheTimelineWithoutSigningOut) {
    ScopedFixedClock clock;
    E2eTerminal terminal(QStringLiteral("127.0.0.152"));
    terminal.start();
    TTimeline& timeline = terminal.form().GetTimeline();
    ASSERT_EQ(QStringList{QStringLiteral("Přihlášení uživatele")}, Actions(timeline));
    ASSERT_TRUE(GetProductsCache().IsReady());
    ASSERT_TRUE(terminal.form().Lifecycle().TimerCheckSynchronize.isActive());

    Clock::Advance(kFiveMinutes); // exactly five minutes: not yet too long
    QTest::qWait(1500);
    EXPECT_FALSE(timeline.IsEmpty());
    EXPECT_FALSE(GetProductsCache().IsReady());

    Clock::Advance(1);
    ASSERT_TRUE(WaitUntil([&] { return timeline.IsEmpty(); }, 5000)); // the server took the entries
    EXPECT_TRUE(GetProductsCache().IsReady());                        // downloaded again
    EXPECT_FALSE(ClientAPI().IsToLongInactivity());
    EXPECT_TRUE(GetUser().Exists);
    EXPECT_EQ(1, terminal.signIns());
    EXPECT_TRUE(terminal.form().Lifecycle().TimerCheckSynchronize.isActive());
}

TEST(Lifecycle, LogoutSendsAChangedTableBeforeTheLogoutIsRecorded) {
    E2eTerminal terminal(QStringLiteral("127.0.0.153"));
    terminal.start();
    terminal.openTable(QStringLiteral("8"));
    ASSERT_NE(nullptr, terminal.form().Desk().GetDesk());
    const int deskID = terminal.form().Desk().GetDesk()->ID;
    terminal.addProduct(kLager, 2);
    ASSERT_TRUE(terminal.form().MainBill().Changed());
    ASSERT_EQ(0, CountOnServer(deskID));

    terminal.form().findChild<TRestActionButton*>(QStringLiteral("ButtonLogout"))->click();
    EXPECT_FALSE(GetUser().Exists);
    EXPECT_EQ(2, CountOnServer(deskID));
    const QStringList actions = Actions(terminal.form().GetTimeline());
    const int closed = actions.indexOf(QStringLiteral("Zavřen upravený stůl Stůl 8"));
    const int loggedOut = actions.indexOf(QStringLiteral("Uživatel odhlášen"));
    ASSERT_NE(-1, closed) << actions.join(u'|').toStdString();
    EXPECT_LT(closed, loggedOut);

    // The sign-in comes back; the unsent entries are still there.
    ASSERT_TRUE(WaitUntil([&] { return terminal.signIns() == 2; }, 5000));
    EXPECT_TRUE(GetUser().Exists);
    EXPECT_EQ(actions, Actions(terminal.form().GetTimeline()).mid(0, actions.size()));
}

TEST(Lifecycle, LogoutWithAnUnchangedTableSendsNothing) {
    E2eTerminal terminal(QStringLiteral("127.0.0.154"));
    terminal.start();
    terminal.openTable(QStringLiteral("8"));
    ASSERT_NE(nullptr, terminal.form().Desk().GetDesk());
    const int deskID = terminal.form().Desk().GetDesk()->ID;
    const auto revisionOnServer = [deskID] {
        TClientRequestDeskItems request;
        EXPECT_TRUE(request.ExecuteList(deskID) && request.Response.Status);
        return request.Response.Revision;
    };
    const int before = revisionOnServer();
    terminal.form().findChild<TRestActionButton*>(QStringLiteral("ButtonLogout"))->click();
    // What reached the server: the table is as it was, neither sent nor closed.
    EXPECT_EQ(before, revisionOnServer());
    const QStringList actions = Actions(terminal.form().GetTimeline());
    EXPECT_TRUE(actions.filter(QStringLiteral("Zavřen")).isEmpty())
        << actions.join(u'|').toStdString();
    EXPECT_EQ(QStringLiteral("Uživatel odhlášen"), actions.last());
}

// The manager takes over the terminal with her chip: the waiter's changed table is sent
// first, then the reader's keys and Enter switch the signed-in user without a code.
TEST(Lifecycle, TheUserIconClosesTheTableAndAChipSwitchesTheUser) {
    E2eTerminal terminal(QStringLiteral("127.0.0.155"));
    terminal.start();
    ASSERT_EQ(2, GetUser().ID);
    terminal.openTable(QStringLiteral("8"));
    ASSERT_NE(nullptr, terminal.form().Desk().GetDesk());
    const int deskID = terminal.form().Desk().GetDesk()->ID;
    terminal.addProduct(kLager, 3);

    int deskOnServerAtChip = -1;
    ModalAnswer chip([&](QDialog& aDialog) {
        deskOnServerAtChip = int(CountOnServer(deskID));
        EXPECT_EQ(QStringLiteral("Přihlášení pomocí čipu"), aDialog.windowTitle());
        aDialog.show();
        QTest::keyClicks(&aDialog, QStringLiteral("1234567")); // not this chip: stays open
        QTest::keyClick(&aDialog, Qt::Key_Return);
        EXPECT_TRUE(aDialog.isVisible());
        EXPECT_EQ(2, GetUser().ID);
        QTest::keyClicks(&aDialog, QStringLiteral("0001234567"));
        QTest::keyClick(&aDialog, Qt::Key_Return);
        return aDialog.result();
    });
    auto* userIcon = terminal.form().findChild<QLabel*>(QStringLiteral("Image3"));
    ASSERT_TRUE(userIcon->isVisible());
    EXPECT_EQ(UserIcon(userIcon->height()).toImage(), userIcon->pixmap().toImage());
    QTest::mouseClick(userIcon, Qt::LeftButton);

    EXPECT_EQ(3, deskOnServerAtChip);
    EXPECT_EQ(1, GetUser().ID);
    EXPECT_EQ(QStringLiteral("Jana Nováková"),
              terminal.form().findChild<QLabel*>(QStringLiteral("LabelLogedUser"))->text());
    EXPECT_EQ(ManagerIcon(userIcon->height()).toImage(), userIcon->pixmap().toImage());
}

// Every sign-in starts on the startup table as the server holds it, whatever was open
// before the logout.
TEST(Lifecycle, EverySignInOpensTheStartupTable) {
    E2eTerminal terminal(QStringLiteral("127.0.0.156"));
    terminal.start();
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    EXPECT_EQ(QStringLiteral("Bar"), desk.GetDesk()->Name.str());
    EXPECT_TRUE(desk.GetDesk()->Startup);
    EXPECT_TRUE(terminal.form().MainBill().IsEmpty());
    EXPECT_FALSE(terminal.form().DeskOpened());
    auto* title = terminal.form().findChild<QLabel*>(QStringLiteral("LabelOpenedDeskTitle"));
    EXPECT_EQ(QStringLiteral("Bar"), title->text());
    EXPECT_GE(title->width(), title->sizeHint().width()); // the whole name, not its first letter

    terminal.addProduct(kLager, 2);
    desk.CloseDesk(false);
    terminal.openTable(QStringLiteral("8"));
    ASSERT_EQ(QStringLiteral("Stůl 8"), desk.DeskName());
    terminal.addProduct(kLager, 1); // left unsent: the logout sends it
    terminal.form().findChild<TRestActionButton*>(QStringLiteral("ButtonLogout"))->click();
    ASSERT_TRUE(WaitUntil([&] { return terminal.signIns() == 2; }, 5000));

    EXPECT_EQ(QStringLiteral("Bar"), desk.DeskName());
    EXPECT_EQ(QStringLiteral("Bar"), title->text());
    const TBill& bill = terminal.form().MainBill();
    ASSERT_EQ(1u, bill.Lines().size());
    EXPECT_EQ(2, bill.Lines().front()->Count);
    EXPECT_FALSE(bill.Changed());
}
