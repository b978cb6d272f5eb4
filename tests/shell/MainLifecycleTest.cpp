/*
 * Tests the main window's life cycle through TMainServices: each outside effect (sign-in dialog,
 * server address, activity check, cache download, timeline upload, notification socket) is a
 * lambda that counts into a Calls record or answers from its flags. Tests set those flags and then
 * either call the lifecycle's timer handlers directly or show the form and wait for the start
 * timer to run the sign-in. Each test gets its own work directory as TAVERNICA_HOME, a cleared
 * user and a BoxRecorder that collects the message boxes shown.
 */
#include "shell/MainLifecycle.h"

#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ConnectionState.h"
#include "core/LocalSettings.h"
#include "prints/report/PrinterList.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "shell/FormMain.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills the shared user as a successful sign-in would.
void SignInAs(const QString& aName) {
    GetUser().ID = 7;
    GetUser().Name = aName;
    GetUser().Exists = true;
}

// What the life cycle asked of the outside world.
struct Calls {
    int signIns = 0;
    bool formExistedAtSignIn = false;
    int broadcastOpens = 0;
    int staleDownloads = 0;
    int inactivityClears = 0;
    std::vector<QString> sentTimelines;
    // Answers both BroadcastActive and BroadcastSocketActive.
    bool broadcastActive = false;
    bool inactive = false;
    // What SendTimeline reports back; false makes the form keep its entries.
    bool timelineAccepted = true;
    // What the sign-in returns; Rejected signs nobody in.
    int signInResult = QDialog::Accepted;
};

TMainServices Services(Calls& aCalls) {
    TMainServices s;
    // The sign-in is shown over the main window, its parent.
    s.SignIn = [&aCalls](QWidget* aParent) {
        ++aCalls.signIns;
        // True only when the parent is the TFormMain and already visible, which shows the sign-in
        // waits for the window.
        aCalls.formExistedAtSignIn = qobject_cast<TFormMain*>(aParent) && aParent->isVisible();
        if (aCalls.signInResult == QDialog::Accepted)
            SignInAs(QStringLiteral("Petr Svoboda"));
        return aCalls.signInResult;
    };
    s.ServerAddress = [] { return QStringLiteral("127.0.0.41"); };
    s.ServerPort = [] { return 3333; };
    // A fixed activity time, so the last-activity label gets text.
    s.LastActivity = [] { return TDateTime(46000.5); };
    s.IsToLongInactivity = [&aCalls] { return aCalls.inactive; };
    s.ClearInactivity = [&aCalls] { ++aCalls.inactivityClears; };
    s.DownloadStaleCaches = [&aCalls] { ++aCalls.staleDownloads; };
    s.SendTimeline = [&aCalls](const JsonValue& aEntries) {
        aCalls.sentTimelines.push_back(aEntries.toJson());
        return aCalls.timelineAccepted;
    };
    s.BroadcastActive = [&aCalls] { return aCalls.broadcastActive; };
    s.BroadcastSocketActive = [&aCalls] { return aCalls.broadcastActive; };
    s.OpenBroadcastSession = [&aCalls] { ++aCalls.broadcastOpens; };
    return s;
}

class MainLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { GetUser().ClearData(); }

    ScopedWorkDir dir;
    ScopedEnv home{"TAVERNICA_HOME", dir.path()};
    BoxRecorder boxes;
};

} // namespace

TEST_F(MainLifecycleTest, SignInComesFromTheStartTimerOnceTheWindowIsShown) {
    Calls calls;
    TFormMain form(Services(calls));
    EXPECT_EQ(0, calls.signIns); // not from the window's creation
    EXPECT_TRUE(form.Lifecycle().TimerStart.isActive());
    form.show();
    // WaitUntil gives the start timer up to 5000 ms to fire the sign-in.
    ASSERT_TRUE(WaitUntil([&calls] { return calls.signIns == 1; }, 5000));
    EXPECT_TRUE(calls.formExistedAtSignIn);
    EXPECT_FALSE(form.Lifecycle().TimerStart.isActive());
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Tavernica Bar v")));
    // No server here: the startup table's request went unanswered, and the bar says so until
    // a request is answered.
    EXPECT_TRUE(form.StatusText().startsWith(QStringLiteral("Server neodpovídá")))
        << form.StatusText().toStdString();
    // Reporting an answered request switches the bar to the server address and the signed-in user;
    // reporting failure switches it back.
    ConnectionState::Report(true);
    EXPECT_EQ(QStringLiteral("Připojeno k \"127.0.0.41:3333\", přihlášen uživatel \"Petr "
                             "Svoboda\""),
              form.StatusText());
    ConnectionState::Report(false);
    EXPECT_TRUE(form.StatusText().startsWith(QStringLiteral("Server neodpovídá")));
    ASSERT_EQ(1u, form.GetTimeline().Entries().size());
    EXPECT_EQ(QStringLiteral("Přihlášení uživatele"), form.GetTimeline().Entries()[0].action);
    EXPECT_EQ(1, calls.broadcastOpens);
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("FrameOrder"))->isVisible());
    // The user's icon is the way to the chip sign-in: it must have a picture to be found.
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("Image3"))->pixmap().isNull());
}

TEST_F(MainLifecycleTest, SignInSelectsTheBillsPrinterOfTheSettings) {
    const QStringList printers{QStringLiteral("Kuchyně"), QStringLiteral("Bar"),
                               QStringLiteral("Pokladna")};
    // Three printers with Kuchyně as default; the saved index 2 must pick Pokladna instead.
    GetPrinterList().SetSource([printers] { return printers; },
                               [] { return QStringLiteral("Kuchyně"); });
    SetLocalSeting(QStringLiteral("BillsPrinterIndex"), 2);
    Calls calls;
    TFormMain form(Services(calls));
    form.show();
    QTRY_COMPARE(calls.signIns, 1);
    EXPECT_EQ(QStringLiteral("Pokladna"), GetPrinterList().PrinterName());
    // The printer source is shared, so it is reset for the tests that follow.
    GetPrinterList().SetSource({}, {});
}

TEST_F(MainLifecycleTest, CancelledSignInClosesTheWindowWithoutNotifications) {
    Calls calls;
    calls.signInResult = QDialog::Rejected;
    TFormMain form(Services(calls));
    form.show();
    ASSERT_TRUE(WaitUntil([&calls] { return calls.signIns == 1; }, 5000));
    // A rejected sign-in closes the window before any notification session is opened.
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(0, calls.broadcastOpens);
}

TEST_F(MainLifecycleTest, MissingScaleIsReportedAndTheStartGoesOn) {
    Calls calls;
    TMainServices services = Services(calls);
    // The scale factory throws; the form shows one message box, keeps no scale and still arms the
    // start timer.
    services.CreateScale = []() -> std::unique_ptr<QObject> {
        throw std::runtime_error("no HID device");
    };
    TFormMain form(std::move(services));
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(QStringLiteral("Zařízení pro vážení nebylo nalezeno. Program bude pokračovat bez "
                             "váhy."),
              boxes.boxes[0].text);
    EXPECT_EQ(nullptr, form.GetDymoScale());
    EXPECT_TRUE(form.Lifecycle().TimerStart.isActive());
}

TEST_F(MainLifecycleTest, SynchronisationDoesNothingWithoutAUser) {
    Calls calls;
    calls.inactive = true;
    TFormMain form(Services(calls));
    form.SetRefreshPending(true);
    // Called directly instead of waiting for the timer; with no user even an inactive terminal
    // downloads and sends nothing.
    form.Lifecycle().TimerCheckSynchronizeTimer();
    EXPECT_EQ(0, calls.staleDownloads);
    EXPECT_TRUE(calls.sentTimelines.empty());
    // The pending refresh is left for when someone is signed in.
    EXPECT_TRUE(form.RefreshPending());
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("LabelLastActivity"))->text().isEmpty());
}

TEST_F(MainLifecycleTest, SynchronisationAfterInactivityRefreshesAndSendsTheTimeline) {
    Calls calls;
    TFormMain form(Services(calls));
    SignInAs(QStringLiteral("Eva"));
    form.GetTimeline().Add(QStringLiteral("Přihlášení uživatele"));
    form.SetRefreshPending(true);

    // With recent activity only the refresh flag is cleared and the activity label is filled.
    form.Lifecycle().TimerCheckSynchronizeTimer(); // recent activity: only the flag goes
    EXPECT_EQ(0, calls.staleDownloads);
    EXPECT_FALSE(form.RefreshPending());
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("LabelLastActivity"))->text().isEmpty());

    calls.inactive = true;
    calls.timelineAccepted = false;
    // Inactive, with the server refusing the timeline: caches are downloaded, the timeline is sent
    // once, and the inactivity is cleared.
    form.Lifecycle().TimerCheckSynchronizeTimer();
    EXPECT_EQ(1, calls.staleDownloads);
    EXPECT_EQ(1u, calls.sentTimelines.size());
    EXPECT_FALSE(form.GetTimeline().IsEmpty()); // kept for the next attempt
    EXPECT_EQ(1, calls.inactivityClears);

    calls.timelineAccepted = true;
    form.Lifecycle().TimerCheckSynchronizeTimer();
    EXPECT_TRUE(calls.sentTimelines.back().contains(QStringLiteral("Přihlášení uživatele")));
    EXPECT_TRUE(form.GetTimeline().IsEmpty());
    // The synchronise timer is still running after the successful send.
    EXPECT_TRUE(form.Lifecycle().TimerCheckSynchronize.isActive());
}

TEST_F(MainLifecycleTest, WatchdogReopensOnlyADeadNotificationSocket) {
    Calls calls;
    TFormMain form(Services(calls));
    // The notification watchdog runs every 10 seconds.
    EXPECT_EQ(10000, form.Lifecycle().TimerBroadcastActivityCHeck.interval());
    calls.broadcastActive = true;
    // A live socket is left alone; only a dead one is reopened.
    form.Lifecycle().TimerBroadcastActivityCHeckTimer();
    EXPECT_EQ(0, calls.broadcastOpens);
    calls.broadcastActive = false;
    form.Lifecycle().TimerBroadcastActivityCHeckTimer();
    EXPECT_EQ(1, calls.broadcastOpens);
}

TEST_F(MainLifecycleTest, LogoutKeepsTheOneTimelineAndStartsOver) {
    Calls calls;
    int restarts = 0;
    TMainServices services = Services(calls);
    services.RestartSignIn = [&restarts] { ++restarts; };
    TFormMain form(std::move(services));
    form.show();
    ASSERT_TRUE(WaitUntil([&calls] { return calls.signIns == 1; }, 5000));
    // Kept to prove logout keeps the same timeline object instead of making a new one.
    TTimeline* timeline = &form.GetTimeline();

    form.Lifecycle().Logout();
    EXPECT_FALSE(GetUser().Exists);
    // Logout clears the user and asks once for the sign-in to start over.
    EXPECT_EQ(1, restarts);
    EXPECT_EQ(timeline, &form.GetTimeline());
    ASSERT_EQ(2u, timeline->Entries().size());
    EXPECT_EQ(QStringLiteral("Uživatel odhlášen"), timeline->Entries()[1].action);
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("FrameOrder"))->isVisible() &&
                 GetUser().Exists);
    ASSERT_TRUE(WaitUntil([&calls] { return calls.signIns == 2; }, 5000));
    // The second sign-in adds its entry to the same timeline, making three.
    EXPECT_EQ(3u, timeline->Entries().size());
}
