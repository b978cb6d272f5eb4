/*
 * Exercises the sign-in widgets one at a time on the fixture's own terminal: the login keypad, the
 * connection settings dialog, the chip reader form and the user list. Tests that need a server
 * start a SignInTestServer, point the client at it with UseServer and StoreDemoAccess, and
 * register the device before the widget talks to the server. Checks go through the widgets' public
 * members, the recorded message boxes, signals caught with QSignalSpy, and the saved local
 * settings.
 */
#include "SignInFixture.h"
#include "TestSupport.h"
#include "api/ClientAPI.h"
#include "core/LocalSettings.h"
#include "core/ViewSettings.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "signin/SignInHooks.h"
#include "signin/connection/ConnectionSeting.h"
#include "signin/keypad/CalculatorLogin.h"
#include "signin/rfid/RFIDLoginForm.h"
#include "signin/users/UsersList.h"

#include <QJsonArray>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

using SignInParts = SignInFixture;

TEST_F(SignInParts, KeypadKeysEditTheCodeAndEnterLogsIn) {
    TFrameCalculatorLogin keypad;
    // Records each LoginRequested emission together with its code argument.
    QSignalSpy login(&keypad, &TFrameCalculatorLogin::LoginRequested);
    keypad.ClearFrame();
    for (int digit : {1, 2, 3})
        keypad.Buttons[digit]->click();
    EXPECT_EQ(keypad.EditInput->text(), u"123"_s);
    // C removes the last digit, turning 123 into 12, and the calculator model agrees with the
    // field; CE then empties it.
    keypad.ButtonC->click();
    EXPECT_EQ(keypad.EditInput->text(), u"12"_s);
    EXPECT_EQ(keypad.GetCalculator().Value(), u"12"_s);
    keypad.ButtonCE->click();
    EXPECT_EQ(keypad.EditInput->text(), QString());

    // Typed on a keyboard: the model follows without echo; Enter is "LOGIN".
    keypad.ClearFrame();
    QTest::keyClicks(keypad.EditInput, u"4711"_s);
    EXPECT_EQ(keypad.GetCalculator().Value(), u"4711"_s);
    // Return emits LoginRequested exactly once with the typed code, and the field stays in
    // password mode.
    QTest::keyClick(keypad.EditInput, Qt::Key_Return);
    ASSERT_EQ(login.count(), 1);
    EXPECT_EQ(login.at(0).at(0).toString(), u"4711"_s);
    EXPECT_EQ(keypad.EditInput->echoMode(), QLineEdit::Password);
}

TEST_F(SignInParts, KeypadLaysItsKeysOutOnAGridOfFourColumns) {
    for (const int width : {800, 1280}) {
        // The same expected grid at both view widths, with the gap read from ViewSettings after
        // each InitView.
        InitView(width);
        TFrameCalculatorLogin keypad;
        keypad.resize(327, 800);
        keypad.show();
        const int space = ViewSettings().SpaceBetweenButtons;
        const int column = 82; // 327 / 4 = 81.75
        const int row = 81;    // (800 + 8) / 10 = 80.8
        SCOPED_TRACE(width);
        // The input panel fills row 0 across all four columns, 2 px from the left, with each cell
        // shrunk by the gap; digit 7 opens row 1, 6 sits at row 2, column 2, and 0, CE and C share
        // row 4.
        EXPECT_EQ(keypad.PanelInput->geometry(), QRect(2, 0, 4 * column - space, row - space));
        EXPECT_EQ(keypad.EditInput->width(), keypad.PanelInput->width() - 28);
        EXPECT_EQ(keypad.Buttons[7]->geometry(), QRect(2, row, column - space, row - space));
        EXPECT_EQ(keypad.Buttons[6]->geometry(),
                  QRect(2 + 2 * column, 2 * row, column - space, row - space));
        EXPECT_EQ(keypad.Buttons[0]->geometry(), QRect(2, 4 * row, column - space, row - space));
        EXPECT_EQ(keypad.ButtonCE->geometry(),
                  QRect(2 + column, 4 * row, column - space, row - space));
        EXPECT_EQ(keypad.ButtonC->geometry(),
                  QRect(2 + 2 * column, 4 * row, column - space, row - space));
        // LOGIN spans rows 3 and 4 in the last column, hence twice the row height minus a single
        // gap.
        EXPECT_EQ(keypad.ButtonLogin->geometry(),
                  QRect(2 + 3 * column, 3 * row, column - space, 2 * row - space));
    }
}

TEST_F(SignInParts, TheConnectionSettingsCheckTheAddressBeforeKeepingIt) {
    SignInTestServer server;
    TFormConnectionSeting window;
    QString mainStatus;
    SignInHooks::SetMainWindowStatus([&](const QString& aText) { mainStatus = aText; });
    // Removes the status hook when the test ends, even if an assertion returns early.
    const ScopedReset removeHook([] { SignInHooks::SetMainWindowStatus({}); });
    const QString wrong = u"Adresa není správná, aplikaci není možné připojit"_s;
    struct Case {
        QString address, port, error;
    };
    // An empty address, an empty port, an address where nothing listens, and an oversized port:
    // each must show exactly one error and leave the dialog unaccepted.
    const Case refused[] = {
        {QString(), u"3333"_s, u"Není zadána adresa serveru"_s},
        {server.Address(), QString(), u"Není zadán port"_s},
        {u"127.0.24.250"_s, u"3333"_s, wrong}, // nothing listens there
        {server.Address(), u"99999999999"_s, wrong},
    };
    for (const Case& c : refused) {
        messages.messages.clear();
        // ClearForm and SetModeManually before each case, so the fields start empty and can be
        // edited.
        window.ClearForm();
        window.SetModeManually();
        window.EditHostName->setText(c.address);
        window.EditPort->setText(c.port);
        window.ButtonConnect->click();
        EXPECT_EQ(Errors(), QStringList{c.error}) << c.address.toStdString();
        EXPECT_NE(window.result(), QDialog::Accepted);
    }
    // No refused case saved its address or reported a status to the main window.
    EXPECT_EQ(GetLocalSetingText(u"Server"_s), u"127.0.0.1"_s);
    EXPECT_TRUE(mainStatus.isEmpty());

    messages.messages.clear();
    // A leading space is accepted: the saved address and the client address end up equal to the
    // server's, without the space.
    window.EditHostName->setText(u" "_s + server.Address());
    window.EditPort->setText(u"3333"_s);
    window.ButtonConnect->click();
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(GetLocalSetingText(u"Server"_s), server.Address());
    EXPECT_EQ(GetLocalSeting(u"Port"_s, 0), 3333);
    EXPECT_EQ(ClientAPI().GetServerIP(), server.Address());
    EXPECT_EQ(mainStatus, u"Jste připojen k \""_s + server.Address() + u":3333\""_s);

    // Showing it offers the port in use.
    ClientAPI().SetPort(4444);
    window.ClearForm();
    window.show();
    EXPECT_EQ(window.EditPort->text(), u"4444"_s);
    EXPECT_FALSE(window.EditPort->validator() == nullptr);
}

TEST_F(SignInParts, AChipSignsItsOwnerInThroughTheServer) {
    SignInTestServer server;
    UseServer(server);
    StoreDemoAccess();
    // The device is registered first, and the assertion stops the test if the server refused it.
    ASSERT_TRUE(ClientAPI().RegisterDevice(false));
    TRFIDLoginFrom window;
    window.show();

    // The same number without its leading zeros, and an empty read, sign nobody in.
    for (const QString& read : {u"1234567"_s, QString()}) {
        // After each Return the form stays visible, Label1 is emptied and no user exists.
        QTest::keyClicks(&window, read);
        EXPECT_EQ(window.Label1->text(), read);
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.Label1->text().isEmpty());
        EXPECT_FALSE(GetUser().Exists);
    }

    // The full ten-character number, ended by Enter instead of Return, accepts the dialog and
    // signs in user 1.
    QTest::keyClicks(&window, u"0001234567"_s);
    QTest::keyClick(&window, Qt::Key_Enter);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(GetUser().ID, 1);
    EXPECT_EQ(GetUser().Name.str(), u"Jana Nováková"_s);

    // Showing it again starts with an empty line.
    window.Label1->setText(u"99"_s);
    window.show();
    EXPECT_TRUE(window.Label1->text().isEmpty());
}

TEST_F(SignInParts, AnEmptyRestaurantShowsTheNoticeUntilUsersComeFromTheServer) {
    // A server seeded with no users, next to a default demo server; the list switches between them
    // through UseServer.
    SignInTestServer empty([](QJsonObject& aSeed) { aSeed[u"users"_s] = QJsonArray(); });
    SignInTestServer demo;
    StoreDemoAccess();
    InitView(1280);
    TFrameUsersList list;
    list.resize(320, 320);
    list.show();

    UseServer(empty);
    ASSERT_TRUE(ClientAPI().RegisterDevice(false));
    // The notice text embeds this administration address.
    SetLocalSeting(u"AdministrationAddress"_s, u"http://127.0.0.1:8080/sprava"_s);
    list.RefreshSez();
    EXPECT_EQ(list.GetUsers().Count(), 0u);
    EXPECT_TRUE(list.StaticText1->isVisible());
    EXPECT_EQ(list.StaticText1->text(),
              u"Nemáte vytvořené zaměstnance pro tuto provozovnu. Prosím přejděte do "
              u"administrace na adrese http://127.0.0.1:8080/sprava a vytvořte je."_s);
    EXPECT_TRUE(list.ButtonRefresh->isVisible());
    // In a 320 px list, the notice is 288 px wide and the refresh button's right edge sits at 304,
    // 16 px from the right.
    EXPECT_EQ(list.StaticText1->width(), 320 - 32);
    EXPECT_EQ(list.ButtonRefresh->geometry().right() + 1, 320 - 16);

    // A failed load changes nothing.
    ClientAPI().SetServerIP(u"127.0.24.250"_s);
    list.ButtonRefresh->click();
    EXPECT_TRUE(list.StaticText1->isVisible());

    UseServer(demo);
    ASSERT_TRUE(ClientAPI().RegisterDevice(false));
    QSignalSpy selected(&list, &TFrameUsersList::UserSelected);
    list.ButtonRefresh->click();
    EXPECT_EQ(list.GetUsers().Count(), 3u);
    EXPECT_FALSE(list.StaticText1->isVisible());
    EXPECT_FALSE(list.ButtonRefresh->isVisible());
    // Loading users selects the first one straight away, and the signal carries a pointer to its
    // record.
    ASSERT_EQ(selected.count(), 1); // the first user, at once
    const auto* first = selected.at(0).at(0).value<const TDataUser*>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name.str(), u"Jana Nováková"_s);

    // The terminal holds no codes, whatever the server sends.
    for (const auto& user : list.GetUsers().Items()) {
        // Pin 0 and an empty chip for every listed user.
        EXPECT_EQ(user->Pin, 0);
        EXPECT_TRUE(user->Chip.isEmpty());
    }

    // Loading again without selecting anyone.
    list.RefreshSezData();
    EXPECT_EQ(list.GetUsers().Count(), 3u);
    EXPECT_EQ(selected.count(), 1);
}

TEST_F(SignInParts, TheUserListScrollsTenPerWheelTurnAndSelectsByTag) {
    InitView(1280);
    TFrameUsersList list;
    list.resize(320, 120);
    list.show();
    // Four users, the first added as selected and user 2 a manager, each given a PIN from 1001 to
    // 1004.
    for (int id = 1; id <= 4; ++id) {
        auto user = std::make_unique<TDataUser>();
        user->ID = id;
        user->Exists = true;
        user->Name = u"Uživatel "_s + QString::number(id);
        user->IsManager = id == 2;
        user->Pin = 1000 + id;
        list.GetUsers().Add(std::move(user), id == 1);
    }
    const std::vector<TRestActionButton*> buttons = list.GetUsers().Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    // Buttons stack at ButtonHeight plus 4 px each, so the fourth sits at three times that; each
    // starts after a ButtonHeight-wide left column.
    EXPECT_EQ(buttons[3]->y(), 3 * (ViewSettings().ButtonHeight + 4));
    EXPECT_EQ(buttons[0]->x(), 4 + ViewSettings().ButtonHeight);
    EXPECT_EQ(buttons[0]->width(), 320 - ViewSettings().ButtonHeight - 25);
    EXPECT_EQ(buttons[0]->Tag(), 1);
    EXPECT_EQ(list.GetUsers().Find(2)->Name.str(), u"Uživatel 2"_s);
    EXPECT_EQ(list.GetUsers().Find(9), nullptr);
    // Find returns the record for an ID or nullptr; user 3's PIN reads 0 even though 1003 was
    // given.
    EXPECT_EQ(list.GetUsers().Find(3)->Pin, 0);

    // One wheel notch of 120 units down moves the scroll bar to 10, and one notch up brings it
    // back to 0.
    QWheelEvent down(QPointF(50, 50), list.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &down);
    EXPECT_EQ(list.verticalScrollBar()->value(), 10);
    QWheelEvent up(QPointF(50, 50), list.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &up);
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);

    QSignalSpy selected(&list, &TFrameUsersList::UserSelected);
    // Clicking the third button leaves it as the only checked one.
    buttons[2]->click();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->Checked(), i == 2);
    // A button whose user is gone clears the selection.
    TRestActionButton stranger;
    stranger.SetTag(42);
    // Tag 42 matches no user, so UserSelected fires with nullptr and the earlier check is removed.
    list.SelectUser(&stranger);
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).value<const TDataUser*>(), nullptr);
    EXPECT_FALSE(buttons[2]->Checked());

    // ClearFrame drops both the users and their buttons.
    list.ClearFrame();
    EXPECT_EQ(list.GetUsers().Count(), 0u);
    EXPECT_TRUE(list.GetUsers().Buttons().empty());
}

} // namespace
