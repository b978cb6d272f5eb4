/*
 * Tests the sign-in window TFormUsersLoginLarge against real test servers, or against a replaced
 * server probe. The fixture builds the connection and device dialogs and hands both to the login
 * window. Each test shows the window and polls with WaitUntil until the status text, the user list
 * or the visibility changes. It answers modal dialogs through runners, then checks local settings,
 * registry values, collected messages, the program log and each server's own log.
 */
#include "SignInFixture.h"
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "core/DeviceIdentity.h"
#include "core/LocalSettings.h"
#include "core/Registry.h"
#include "core/Version.h"
#include "core/ViewSettings.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/summary/FrameStatusBar.h"
#include "signin/SignInHooks.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/device/DeviceView.h"
#include "signin/keypad/CalculatorLogin.h"
#include "signin/login/ServerChoice.h"
#include "signin/login/ServerProbe.h"
#include "signin/login/UsersLoginLarge.h"
#include "signin/users/UsersList.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <sched.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SignInWindowTest : public SignInFixture {
protected:
    // Clears any maximised or full-screen state and fixes the size, so the layout the tests
    // measure starts from a known window.
    SignInWindowTest() {
        login.setWindowState(Qt::WindowNoState);
        login.resize(1280, 900);
    }
    // The hooks are reset because the tests install lambdas that capture their own locals by
    // reference, and these must not be called after a test ends.
    ~SignInWindowTest() override {
        FailOnUnexpectedBoxes();
        SignInHooks::SetMainWindowStatus({});
        SignInHooks::SetUpdaterLauncher({});
    }

    std::size_t UserCount() { return login.FrameUsers->GetUsers().Count(); }
    std::vector<TRestActionButton*> UserButtons() { return login.FrameUsers->GetUsers().Buttons(); }
    QString Status() const { return login.FrameStatusBar->LabelStatus()->text(); }

    // Three is the number of users in the demo seed. The status text is printed on failure to show
    // where the sign-in stopped.
    void ShowAndWaitForUsers() {
        login.show();
        ASSERT_TRUE(WaitUntil([this] { return UserCount() == 3; })) << Status().toStdString();
    }

    // Clearing first keeps earlier input from being prefixed. Each character's digit value indexes
    // the keypad buttons, so "2222" clicks Buttons[2] four times, and an empty code only clears.
    void TypeCode(const QString& aCode) {
        login.FrameCalculator->GetCalculator().Clear();
        for (QChar digit : aCode)
            login.FrameCalculator->Buttons[digit.digitValue()]->click();
    }

    // connection and device are declared before login because login is built with references to
    // them. Members are constructed in declaration order and destroyed in reverse, so login goes
    // first.
    TFormConnectionSeting connection;
    TFormDeviceView device;
    TFormUsersLoginLarge login{connection, device};
};

TEST_F(SignInWindowTest, ShowingItFindsTheServerRegistersAndListsTheUsers) {
    // The integrator announces a newer version of the terminals.
    SignInTestServer server({}, {}, {u"--bar-version"_s, u"99.1"_s});
    UseServer(server);
    StoreDemoAccess();
    ShowAndWaitForUsers();

    EXPECT_EQ(login.LabelRestaurace->text(), u"Hostinec U Zlatého Čápa"_s);
    EXPECT_EQ(Status(), u"Připojeno k \""_s + server.Address() +
                            u":3333\", nainstalovaná verze baru: "_s + GetVersion() +
                            u", dostupná verze: 99.1 - JE K DISPOZICI AKTUALIZACE"_s);
    EXPECT_FALSE(login.FrameStatusBar->LabelSetConnection()->isVisible());
    EXPECT_TRUE(login.ButtonNewVersion->isVisible());
    EXPECT_TRUE(login.FrameCalculator->isEnabled());
    EXPECT_EQ(GetLocalSetingText(u"Server"_s), server.Address());

    // Three buttons stacked from the top, the first checked and selected.
    const std::vector<TRestActionButton*> buttons = UserButtons();
    // Buttons are stacked one step apart, so with a height of 80 and a spacing of 10 they sit at y
    // = 0, 90 and 180.
    const int step = ViewSettings().ButtonHeight + ViewSettings().SpaceBetweenButtons;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->y(), i * step);
        EXPECT_EQ(buttons[i]->Checked(), i == 0);
    }
    EXPECT_EQ(buttons[1]->text(), u"Petr Svoboda"_s);
    EXPECT_EQ(login.LabelSelectedUser->text(), u"Jana Nováková"_s);
    // The selected name's label must be at least as wide as its size hint, so the name is not cut
    // off.
    EXPECT_GE(login.LabelSelectedUser->width(), login.LabelSelectedUser->sizeHint().width());
    EXPECT_TRUE(login.ImageSelectedUser->isVisible());
    EXPECT_TRUE(Errors().isEmpty());

    // The update offer opens the updater over the middle of the screen.
    QRect updaterGeometry;
    QString offered;
    // Replaces the real launcher so no updater runs. The expected geometry is the middle quarter
    // of the screen: on a 1920×1080 screen it is QRect(480, 270, 960, 540).
    SignInHooks::SetUpdaterLauncher(
        [&](const TBaseDataRestaurant::TSoftwareVersions& aVersions, const QRect& aGeometry) {
            offered = aVersions.Bar;
            updaterGeometry = aGeometry;
        });
    login.ButtonNewVersion->click();
    const QRect screen = login.screen()->geometry();
    EXPECT_EQ(offered, u"99.1"_s);
    EXPECT_EQ(updaterGeometry, QRect(screen.width() / 4, screen.height() / 4, screen.width() / 2,
                                     screen.height() / 2));

    // The program's launcher: no updater is installed, and the staff are told so.
    SignInHooks::SetUpdaterLauncher(SignInHooks::ReportNoUpdater);
    login.ButtonNewVersion->click();
    SignInHooks::SetUpdaterLauncher({});
    EXPECT_EQ(Informations(),
              QStringList{u"Tato instalace neobsahuje program pro aktualizaci. Verzi 99.1 "
                          u"nainstalujte instalačním balíčkem od správce systému."_s});
    EXPECT_TRUE(login.isVisible());
}

// A server that announces nothing announces its own version, the terminal's too.
TEST_F(SignInWindowTest, AFreshInstallationOffersNoUpdate) {
    // With no arguments, the server gets the next free address and the unchanged demo seed.
    SignInTestServer server;
    UseServer(server);
    StoreDemoAccess();
    ShowAndWaitForUsers();
    EXPECT_TRUE(Status().endsWith(u"nainstalovaná verze baru: "_s + GetVersion() +
                                  u", dostupná verze: "_s + GetVersion()))
        << Status().toStdString();
    EXPECT_FALSE(login.ButtonNewVersion->isVisible());
}

namespace {

void RenameRestaurant(QJsonObject& aSeed, const QString& aName) {
    QJsonObject restaurant = aSeed.value(u"restaurant"_s).toObject();
    restaurant.insert(u"name"_s, aName);
    aSeed.insert(u"restaurant"_s, restaurant);
}

} // namespace

// After an outage the till waits for its own server: another server on the network is never
// taken nor given the key, and one at the own server's address that is another restaurant's
// is refused; the own server back, the till goes on with it.
TEST_F(SignInWindowTest, AfterAnOutageTheTillStaysWithItsOwnServer) {
    // Points the till's network prefix at the range the test servers use, so other is reachable
    // and the test can show it is still left alone.
    ScopedEnv network("TAVERNICA_LAN_PREFIX", u"127.0.25."_s);
    auto own = std::make_unique<SignInTestServer>();
    SignInTestServer other([](QJsonObject& aSeed) { RenameRestaurant(aSeed, u"Jiná hospoda"_s); });
    UseServer(*own);
    StoreDemoAccess();
    ShowAndWaitForUsers();
    // Registration stores the own server's id and restaurant name, and these are what later let
    // the till tell its own server from others.
    EXPECT_FALSE(GetLocalSetingText(u"ServerId"_s).isEmpty());
    EXPECT_EQ(GetLocalSetingText(u"ServerRestaurant"_s), u"Hostinec U Zlatého Čápa"_s);

    const QString ownAddress = own->Address();
    // Stopping the server and then hiding, clearing, restarting and showing the window stands for
    // a new start of the till during an outage.
    own->Stop();
    login.hide();
    login.ClearForm();
    login.Restart();
    login.show();
    ASSERT_TRUE(WaitUntil([this] { return Status().startsWith(u"Čekám na server restaurace"_s); }))
        << Status().toStdString();
    // A predicate that is never true turns WaitUntil into a 2.5-second pause, during which the
    // till retries.
    WaitUntil([] { return false; }, 2500); // a retry or two
    EXPECT_TRUE(Status().contains(ownAddress)) << Status().toStdString();
    EXPECT_EQ(GetLocalSetingText(u"Server"_s), ownAddress);
    EXPECT_EQ(UserCount(), 0u);
    // Both server log checks prove that no request of either kind ever reached other.
    EXPECT_FALSE(other.Log().contains(u"RegisterClient"_s)) << "never given the key";
    EXPECT_FALSE(other.Log().contains(u"ServerInfo"_s)) << "never even asked";

    // Another restaurant's server where the own one was.
    {
        // It listens on ownAddress with a different restaurant name. The block ends its life
        // before own starts again, so the two never hold one address at once.
        SignInTestServer stranger([](QJsonObject& aSeed) { RenameRestaurant(aSeed, u"Cizí"_s); },
                                  ownAddress);
        ASSERT_TRUE(WaitUntil([this] {
            return Status().contains(u"odpovídá jiný server (Cizí)"_s);
        })) << Status().toStdString();
        EXPECT_FALSE(stranger.Log().contains(u"RegisterClient"_s));
        EXPECT_EQ(UserCount(), 0u);
    }

    // The own server back: the till goes on with it.
    own->Start();
    // Allows a longer wait than the other tests give, because the till has to notice its server is
    // back on its own retry cycle.
    ASSERT_TRUE(WaitUntil([this] { return UserCount() == 3; }, 20000)) << Status().toStdString();
    EXPECT_EQ(login.LabelRestaurace->text(), u"Hostinec U Zlatého Čápa"_s);
}

// The first start of a till on a network with two servers: the user picks one by a tap, and
// only that one gets the terminal's key.
TEST_F(SignInWindowTest, AtTheFirstStartTheUserPicksAmongTheServersFound) {
    ScopedEnv network("TAVERNICA_LAN_PREFIX", u"127.0.25."_s);
    SignInTestServer first;
    SignInTestServer second(
        [](QJsonObject& aSeed) { RenameRestaurant(aSeed, u"Pivnice Na Rohu"_s); });
    // Nothing listens at the saved address, so the till has to search the prefix, and it finds
    // both servers.
    SetLocalSeting(u"Server"_s, u"127.0.25.250"_s); // nothing listens there
    SetLocalSeting(u"Port"_s, 3333);
    StoreDemoAccess();

    QStringList offered;
    // Stands in for the chooser's modal run. It records every button's text, clicks the one naming
    // second's address, and returns the result the click left on the dialog.
    ModalAnswer choose([&](QDialog& aDialog) {
        auto& chooser = dynamic_cast<TFormServerChoice&>(aDialog);
        for (const TRestActionButton* button : chooser.ServerButtons())
            offered << button->text();
        for (TRestActionButton* button : chooser.ServerButtons())
            if (button->text().contains(second.Address()))
                QTest::mouseClick(button, Qt::LeftButton);
        return aDialog.result();
    });
    ShowAndWaitForUsers();
    EXPECT_EQ(offered, (QStringList{u"Hostinec U Zlatého Čápa ("_s + first.Address() + u')',
                                    u"Pivnice Na Rohu ("_s + second.Address() + u')'}));
    EXPECT_EQ(login.LabelRestaurace->text(), u"Pivnice Na Rohu"_s);
    EXPECT_EQ(GetLocalSetingText(u"Server"_s), second.Address());
    EXPECT_EQ(GetLocalSetingText(u"ServerRestaurant"_s), u"Pivnice Na Rohu"_s);
    // Only the server the user tapped received the terminal's key.
    EXPECT_FALSE(first.Log().contains(u"RegisterClient"_s));
    EXPECT_TRUE(second.Log().contains(u"RegisterClient"_s));
}

TEST_F(SignInWindowTest, TheSameVersionOffersNoUpdate) {
    // The seed announces 1.0.0 for both bar and server, and the status must end with that version
    // while no update is offered.
    SignInTestServer server([](QJsonObject& aSeed) {
        QJsonObject restaurant = aSeed[u"restaurant"_s].toObject();
        restaurant[u"software_versions"_s] =
            QJsonObject{{u"bar"_s, u"1.0.0"_s}, {u"server"_s, u"1.0.0"_s}};
        aSeed[u"restaurant"_s] = restaurant;
    });
    UseServer(server);
    StoreDemoAccess();
    ShowAndWaitForUsers();
    EXPECT_TRUE(Status().endsWith(u"dostupná verze: 1.0.0"_s)) << Status().toStdString();
    EXPECT_FALSE(login.ButtonNewVersion->isVisible());
}

TEST_F(SignInWindowTest, LoginNeedsAUserAndTheRightCode) {
    SignInTestServer server;
    UseServer(server);
    StoreDemoAccess();
    ShowAndWaitForUsers();

    // Each row is one refused attempt. A userButton of -1 clears the selection through
    // SetSelectedUser(nullptr), and error is the only message expected.
    struct Attempt {
        int userButton; // -1: no user selected
        QString code;
        QString error;
    };
    // The first row uses the correct code 2222, so its refusal comes only from the missing user.
    const Attempt refused[] = {
        {-1, u"2222"_s, u"Vyberte uživatele"_s},
        {1, QString(), u"Zadejte heslo"_s},
        {1, u"1111"_s, u"Přístupové údaje nebyli nalezeny"_s},
    };
    for (const Attempt& attempt : refused) {
        // Clearing collected messages makes Errors() show only this attempt's message.
        messages.messages.clear();
        if (attempt.userButton < 0)
            login.SetSelectedUser(nullptr);
        else
            UserButtons()[attempt.userButton]->click();
        TypeCode(attempt.code);
        login.FrameCalculator->ButtonLogin->click();
        EXPECT_EQ(Errors(), QStringList{attempt.error}) << attempt.code.toStdString();
        EXPECT_TRUE(login.isVisible());
        EXPECT_FALSE(GetUser().Exists);
    }
    // After the last refused attempt, with code 1111, the keypad input is empty again.
    EXPECT_EQ(login.FrameCalculator->EditInput->text(), QString()) << "a wrong code is not kept";

    messages.messages.clear();
    UserButtons()[1]->click();
    EXPECT_TRUE(UserButtons()[1]->Checked());
    EXPECT_FALSE(UserButtons()[0]->Checked());
    // User button 1 with code 2222 is accepted, and the signed-in user becomes ID 2.
    TypeCode(u"2222"_s);
    login.FrameCalculator->ButtonLogin->click();
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(GetUser().ID, 2);
    EXPECT_EQ(GetUser().Name.str(), u"Petr Svoboda"_s);
}

TEST_F(SignInWindowTest, ARefusedTerminalRegistersThroughTheDeviceWindow) {
    SignInTestServer server;
    UseServer(server);
    // The stored key differs from the one the demo server knows, so the terminal is refused and
    // the device window opens during sign-in.
    StoreDemoAccess(u"stary-klic"_s);

    QString shownLogin, shownKey, shownDevice, clipboard;
    QLineEdit::EchoMode keyEcho = QLineEdit::Normal;
    QStringList errorsInWindow;
    // Runs in place of the device dialog's modal loop. It reads the shown fields, reveals the key,
    // copies the device ID, tries the old key once more, then enters the right key and verifies
    // again.
    MessageBox::SetModalRunner([&](QDialog& aDialog) {
        EXPECT_EQ(&aDialog, &device);
        shownLogin = device.EditLogin->text();
        shownKey = device.EditAppKey->text();
        keyEcho = device.EditAppKey->echoMode();
        shownDevice = device.MemoDeviceID->toPlainText();
        device.CheckShowKey->setChecked(true);
        EXPECT_EQ(device.EditAppKey->echoMode(), QLineEdit::Normal);

        QTest::mouseClick(device.LabelCopy, Qt::LeftButton);
        clipboard = QApplication::clipboard()->text();

        // The dialog stays open when the key is refused, because its result is not Accepted.
        device.ButtonOverit->click(); // the old key again: refused, the window stays
        EXPECT_NE(device.result(), QDialog::Accepted);
        errorsInWindow = Errors();
        device.EditAppKey->setText(u"demo-key"_s);
        device.ButtonOverit->click();
        return device.result();
    });
    ShowAndWaitForUsers();

    EXPECT_EQ(shownLogin, u"demo"_s);
    EXPECT_EQ(shownKey, u"stary-klic"_s);
    EXPECT_EQ(keyEcho, QLineEdit::Password);
    EXPECT_EQ(shownDevice, LoadDeviceID());
    EXPECT_EQ(shownDevice.size(), 43);
    EXPECT_EQ(clipboard, shownDevice);
    const QString refusal = u"Vaše zařízení není oprávněno k připojení do systému"_s;
    // Errors() accumulates, so the list taken after the retry in the window holds both refusals:
    // the one that opened the window and the one from the retry.
    EXPECT_EQ(errorsInWindow, (QStringList{refusal, refusal}));
    // The first information comes from the copy click and the second from the successful
    // verification.
    EXPECT_EQ(Informations(), (QStringList{u"Nyní obsah schránky vložte do aplikace"_s,
                                           u"Vaše zařízení je připojeno. Gratulujeme!"_s}));
    EXPECT_EQ(LoadRegistry(u"ApiKey"_s), u"demo-key"_s);
    EXPECT_EQ(LoadRegistry(u"ApiLogin"_s), u"demo"_s);
    EXPECT_EQ(login.LabelRestaurace->text(), u"Hostinec U Zlatého Čápa"_s);
}

TEST_F(SignInWindowTest, GivingUpOnTheDeviceWindowEndsTheSignIn) {
    SignInTestServer server;
    UseServer(server);
    StoreDemoAccess(u"stary-klic"_s);
    // Rejecting every dialog closes the device window. This ends the sign-in as Rejected, leaves
    // the stored key unchanged and logs the closing line once.
    MessageBox::SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    login.show();
    ASSERT_TRUE(WaitUntil([this] { return !login.isVisible(); }));
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_EQ(LoadRegistry(u"ApiKey"_s), u"stary-klic"_s);
    EXPECT_EQ(ReadLogLines()
                  .filter(u"Aplikace nedokázala získat přístup do API, aplikace se uzavře"_s)
                  .size(),
              1);
}

// The server is started but never made the saved one. With every probe failing, the search finds
// nothing, and the connection dialog opens in manual mode, where the test types the server's
// address by hand.
TEST_F(SignInWindowTest, WithoutAServerTheAddressIsTypedByHand) {
    SignInTestServer server;
    SetLocalSeting(u"Server"_s, u"127.0.24.250"_s);
    StoreDemoAccess();
    SetServerProbe([](const QString&, int, const std::atomic_bool&) { return false; });
    QString mainStatus;
    SignInHooks::SetMainWindowStatus([&](const QString& aText) { mainStatus = aText; });

    QString statusWhenOpened;
    bool linkShown = false;
    MessageBox::SetModalRunner([&](QDialog& aDialog) {
        EXPECT_EQ(&aDialog, &connection);
        EXPECT_TRUE(connection.ModeManually());
        statusWhenOpened = Status();
        // isVisibleTo asks whether the link is set to show within the status bar, whether or not
        // the bar is on screen at that moment.
        linkShown = login.FrameStatusBar->LabelSetConnection()->isVisibleTo(login.FrameStatusBar);
        connection.EditHostName->setText(server.Address());
        connection.EditPort->setText(u"3333"_s);
        connection.ButtonConnect->click();
        return connection.result();
    });
    ShowAndWaitForUsers();

    EXPECT_EQ(statusWhenOpened, u"Server nebyl nalezen!"_s);
    EXPECT_TRUE(linkShown);
    EXPECT_EQ(mainStatus, u"Jste připojen k \""_s + server.Address() + u":3333\""_s);
    EXPECT_EQ(GetLocalSetingText(u"Server"_s), server.Address());
    EXPECT_EQ(Informations(),
              QStringList{u"Připojení k serveru bylo úspěšné, nyní můžete pokračovat"_s});
}

TEST_F(SignInWindowTest, CancellingTheConnectionSettingsEndsTheSignIn) {
    // With no server found and the connection settings rejected, the sign-in ends, and the
    // not-found line is logged exactly once.
    SetServerProbe([](const QString&, int, const std::atomic_bool&) { return false; });
    MessageBox::SetModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    login.show();
    ASSERT_TRUE(WaitUntil([this] { return !login.isVisible(); }));
    EXPECT_EQ(login.result(), QDialog::Rejected);
    EXPECT_EQ(ReadLogLines().filter(u"Serverová aplikace nebyla nalezena"_s).size(), 1);
}

TEST_F(SignInWindowTest, ClosingTheWindowStopsTheSearchQuietly) {
    // Blocks for up to 3000 ms in 5 ms steps, returning early once aCancel is set. Closing the
    // window mid-search must therefore set the flag for this test to finish quickly.
    SetServerProbe([](const QString&, int, const std::atomic_bool& aCancel) {
        for (int waited = 0; waited < 3000 && !aCancel; waited += 5)
            QThread::msleep(5);
        return false;
    });
    login.show();
    ASSERT_TRUE(WaitUntil([this] { return Status().startsWith(u"Vyhledávám server ... 127"_s); }));
    login.ButtonClose->click();
    EXPECT_EQ(login.result(), QDialog::Rejected);
    // Neither the connection settings (an unexpected dialog fails the test) nor the start.
    ASSERT_TRUE(WaitUntil([] {
        return ReadLogLines().filter(u"Vyhledávání serverové aplikace bylo přerušeno"_s).size() ==
               1;
    }));
    WaitUntil([] { return false; }, 300);
    EXPECT_FALSE(login.TimerStart.isActive());
    EXPECT_FALSE(login.FrameCalculator->isEnabled());
}

TEST_F(SignInWindowTest, TheAddressThatAnswersIsKeptForTheNextStart) {
    SetLocalSeting(u"Server"_s, u"127.0.24.251"_s);
    SetLocalSeting(u"Port"_s, 9); // nothing listens there: the start stops after the search
    SetServerProbe([](const QString& aAddress, int, const std::atomic_bool&) {
        return aAddress == u"127.0.0.37"_s;
    });
    login.show();
    ASSERT_TRUE(WaitUntil([this] { return Status().startsWith(u"Jste připojen k"_s); }));
    EXPECT_EQ(Status(), u"Jste připojen k \"127.0.0.37:9\""_s);
    EXPECT_EQ(GetLocalSetingText(u"Server"_s), u"127.0.0.37"_s);
    EXPECT_EQ(ClientAPI().GetServerIP(), u"127.0.0.37"_s);
    EXPECT_EQ(ClientAPI().GetPort(), 9);
    ASSERT_TRUE(WaitUntil([this] { return login.FrameCalculator->isEnabled(); }));
}

TEST_F(SignInWindowTest, TheSearchGetsTheProcessorOnABusyMachine) {
    SetLocalSeting(u"Server"_s, u"127.0.24.251"_s); // nothing listens there
    std::atomic_int policy{-1};
    // Records the scheduling policy of the thread running the probe. The value -1 means the probe
    // has not run yet.
    SetServerProbe([&](const QString&, int, const std::atomic_bool&) {
        policy = sched_getscheduler(0);
        return true;
    });
    login.show();
    ASSERT_TRUE(WaitUntil([&] { return policy != -1; }));
    EXPECT_EQ(policy, SCHED_OTHER); // not SCHED_IDLE, which runs only when nothing else does
    ASSERT_TRUE(WaitUntil([this] { return Status().startsWith(u"Jste připojen k"_s); }));
    login.hide();
}

TEST_F(SignInWindowTest, OnlyARestartSearchesAgain) {
    SetLocalSeting(u"Server"_s, u"127.0.24.251"_s); // nothing listens there
    std::atomic_int probes{0};
    // Counts probe calls. The first show probes once, and a later show after ClearForm alone does
    // not probe again.
    SetServerProbe([&](const QString&, int, const std::atomic_bool&) {
        ++probes;
        return true; // the saved address answers, but nothing registers there
    });
    login.show();
    ASSERT_TRUE(WaitUntil([this] { return Status().startsWith(u"Jste připojen k"_s); }));
    EXPECT_FALSE(login.FrameStatusBar->LabelSetConnection()->isVisible());
    login.hide();
    WaitUntil([] { return false; }, 400); // the start timer finds no server to register with
    EXPECT_EQ(probes, 1);

    login.ClearForm();
    login.show();
    WaitUntil([] { return false; }, 100);
    login.hide();
    EXPECT_EQ(probes, 1);

    // Only after Restart does showing the window run a second probe.
    login.Restart();
    login.ClearForm();
    login.show();
    ASSERT_TRUE(WaitUntil([&] { return probes == 2; }));
}

} // namespace

namespace {

// Holds the expected geometries of the window's parts for one window size, plus the info panel's
// left edge and the button height.
struct LayoutCase {
    QSize window;
    QRect keypad, list, imageUsers, close, newVersion;
    int panelInfoLeft;
    int buttonHeight;
};

TEST_F(SignInWindowTest, TheWindowLaysItselfOutFromItsSize) {
    SetLocalSeting(u"Server"_s, u"127.0.24.251"_s); // found, but nothing to register with
    SetServerProbe([](const QString&, int, const std::atomic_bool&) { return true; });
    // In both cases the list ends where the keypad begins (318 + 320 = 638 and 198 + 300 = 498),
    // and the keypad is as tall as the window. The close and update buttons end 100 px from the
    // right and bottom edges in the large case (1011 + 169 = 1180, 734 + 66 = 800) and 50 px in
    // the small one (821 + 129 = 950, 593 + 57 = 650).
    const LayoutCase cases[] = {
        // large: keys of 91, the keypad standing where its keys are centred
        {{1280, 900},
         {638, 222, 314, 900},
         {318, 313, 320, 320},
         {318, 233, 76, 76},
         {1011, 734, 169, 66},
         {638, 734, 314, 66},
         640,
         91},
        // small: 30 % of the width for the list, buttons 50 from the edges
        {{1000, 700},
         {498, 172, 244, 700},
         {198, 243, 300, 320},
         {198, 176, 65, 65},
         {821, 593, 129, 57},
         {498, 593, 244, 57},
         500,
         71},
    };
    login.show();
    for (const LayoutCase& c : cases) {
        login.resize(c.window);
        // The resize may be applied later, so geometry is measured only once the size has settled.
        ASSERT_TRUE(WaitUntil([&] { return login.size() == c.window; }));
        SCOPED_TRACE(c.window.width());
        EXPECT_EQ(login.FrameCalculator->geometry(), c.keypad);
        EXPECT_EQ(login.FrameUsers->geometry(), c.list);
        EXPECT_EQ(login.ImageUsers->geometry(), c.imageUsers);
        EXPECT_EQ(login.ButtonClose->geometry(), c.close);
        EXPECT_EQ(login.ButtonNewVersion->geometry(), c.newVersion);
        EXPECT_EQ(login.PanelInfo->x(), c.panelInfoLeft);
        // QRect::bottom() is y + height − 1, so adding 1 gives the first row below the panel,
        // which must be the keypad's top.
        EXPECT_EQ(login.PanelInfo->geometry().bottom() + 1, c.keypad.y());
        EXPECT_EQ(login.GetButtonHeight(), c.buttonHeight);
    }
}

} // namespace
