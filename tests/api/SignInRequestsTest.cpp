/*
 * Drives the sign-in requests (device registration, user login and the user list) through
 * ClientAPI against answers queued in order with Answer. It then checks what the restaurant and
 * user records, the shown messages, the requests read back by index with Request, and the log
 * hold. The restaurant and user records are shared singletons, so the fixture clears them and the
 * signed-in-user hook after each test.
 */
#include "ApiTestSupport.h"
#include "api/ClientRequestLoginUser.h"
#include "api/ClientRequestRegisterClient.h"
#include "api/ClientRequestUsers.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"
#include "records/RecordHooks.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The restaurant the first registration answer carries; its hash R-77 is what the second request
// must send.
const QString kRestaurant =
    uR"({"restaurant_hash":"R-77","name":"U Lípy","city":"Brno","street":"Dlouhá 1","phone":"1",)"
    uR"("www":"lipa.example","zip":"60200","default_currency_id":"1","vat_full":"21"})"_s;

class SignInRequests : public ApiTest {
protected:
    // Runs before the base teardown so the restaurant, the user and the label hook do not carry
    // over into the next test.
    void TearDown() override {
        RecordHooks::SetLogedUserRefresh({});
        GetRestaurant().ClearData();
        GetUser().ClearData();
        ApiTest::TearDown();
    }
};

} // namespace

TEST_F(SignInRequests, RegistrationBringsTheRestaurantWhoseHashLaterRequestsCarry) {
    // The envelope's hash is read from the restaurant record at each call, so it is empty before
    // the registration and R-77 after it.
    EnvelopeSources().RestaurantHash = [] { return GetRestaurant().Hash.str(); };
    Answer({uR"({"status":true,"restaurant":)"_s + kRestaurant + u'}',
            uR"({"status":false,"error_code":"401","error_message":"Přístup zamítnut"})"_s});
    EXPECT_TRUE(ClientAPI().RegisterDevice(true));
    EXPECT_EQ(GetRestaurant().Name.str(), u"U Lípy"_s);

    MessageRecorder messages;
    // The second answer refuses: the call gives false, and its error_message becomes the one
    // message shown.
    EXPECT_FALSE(ClientAPI().RegisterDevice(true));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].second, u"Přístup zamítnut"_s);
    EXPECT_EQ(GetRestaurant().Name.str(), u"U Lípy"_s); // a refusal leaves it as it was

    const JsonValue first = Request(0);
    EXPECT_EQ(Keys(first), kStandardEnvelope);
    EXPECT_EQ(first.find(u"method")->text(), u"RegisterClient"_s);
    EXPECT_EQ(first.find(u"application_type")->text(), u"bar"_s);
    EXPECT_EQ(first.find(u"hash")->text(), QString());
    EXPECT_EQ(Request(1).find(u"hash")->text(), u"R-77"_s);

    // Each call logs its creation and finish lines once; only the refusal logs its error message,
    // and neither answer logs a status line.
    EXPECT_EQ(LogCount(u"Vytvořen požadavek na registraci zařízení (klientské aplikace)"_s), 2);
    EXPECT_EQ(LogCount(u"Dokončení zpracovávání odpovědi"_s), 2);
    EXPECT_EQ(LogCount(u"Vrácena chybová zpráva: Přístup zamítnut"_s), 1);
    EXPECT_EQ(LogCount(u"Vrácený status"_s), 0);
}

TEST_F(SignInRequests, ANetworkFailureShowsNothing) {
    // Nothing listens at this address, so both calls fail in transport and neither shows a
    // message, unlike the refusal above.
    ClientAPI().SetServerIP(u"127.0.0.32"_s);
    MessageRecorder messages;
    EXPECT_FALSE(ClientAPI().RegisterDevice(true));
    EXPECT_FALSE(ClientAPI().LoginUser(0, u"1234"_s, true));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SignInRequests, LoginFillsTheSignedInUserAndItsLabel) {
    QString label;
    // The hook hands the test the label of the signed-in user's view.
    RecordHooks::SetLogedUserRefresh(
        [&](const RecordHooks::TLogedUserView& view) { label = view.Label; });
    Answer({uR"({"status":true,"bar_user_id":"5","name":"Eva","pin":"1234"})"_s,
            uR"({"status":false,"error_code":"2","error_message":"Špatné heslo"})"_s});
    // bar_user_id arrives as the text "5" and is read into the number 5; the name becomes both the
    // user's name and the label.
    EXPECT_TRUE(ClientAPI().LoginUser(0, u"1234"_s, false));
    EXPECT_EQ(GetUser().ID, 5);
    EXPECT_EQ(GetUser().Name.str(), u"Eva"_s);
    EXPECT_EQ(label, u"Eva"_s);

    MessageRecorder messages;
    // The refused login, asked with false, shows no message and keeps user 5 from the first login.
    EXPECT_FALSE(ClientAPI().LoginUser(5, u"0000"_s, false));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(GetUser().ID, 5);

    const JsonValue sent = Request(0);
    // Login adds exactly bar_user_id and password to the standard envelope; the id 0 is sent as
    // the text "0".
    EXPECT_EQ(Keys(sent), kStandardEnvelope + QStringList({u"bar_user_id"_s, u"password"_s}));
    EXPECT_EQ(sent.find(u"bar_user_id")->text(), u"0"_s);
    EXPECT_EQ(sent.find(u"password")->text(), u"1234"_s);
    EXPECT_EQ(Request(1).find(u"bar_user_id")->text(), u"5"_s);
    // Unlike registration, login logs the answer's status: true for the first answer and false for
    // the refusal.
    EXPECT_EQ(LogCount(u"Vrácený status: true"_s), 1);
    EXPECT_EQ(LogCount(u"Vrácený status: false"_s), 1);
    // The code and the user's pin never reach the log.
    EXPECT_FALSE(ReadLogLines().join(u'\n').contains(u"1234"));
}

TEST_F(SignInRequests, ALoginWhoseUserCannotBeReadStillCounts) {
    // x5 is not a number, so the user cannot be read: that is logged once, yet the login still
    // gives true.
    Answer({uR"({"status":true,"bar_user_id":"x5","name":"Eva"})"_s});
    EXPECT_TRUE(ClientAPI().LoginUser(0, u"1"_s, false));
    EXPECT_EQ(LogCount(u"Při načítání informací o uživateli došlo k chybě"_s), 1);
}

TEST_F(SignInRequests, TheUserListKeepsReadableUsersOnly) {
    // Of three users the second has a non-numeric id and no name and is dropped; the third's
    // numeric 3 is read, so two remain, with Jan at index 1.
    Answer({uR"({"status":true,"users":[{"bar_user_id":"1","name":"Eva"},{"bar_user_id":"abc"},)"
            uR"({"bar_user_id":3,"name":"Jan"}]})"_s,
            uR"({"status":true})"_s});
    TClientRequestUsers request;
    ASSERT_TRUE(request.ExecuteList());
    ASSERT_TRUE(request.Response.Users);
    ASSERT_EQ(request.Response.Users->size(), 2u);
    EXPECT_EQ(request.Response.Users->at(1)->Name.str(), u"Jan"_s);
    // The second answer has no users key, and Users is left empty rather than keeping the first
    // list.
    ASSERT_TRUE(request.ExecuteList());
    EXPECT_FALSE(request.Response.Users);

    // The user list sends only the envelope, with no further keys.
    EXPECT_EQ(Keys(Request(0)),
              (QStringList{u"api_login"_s, u"api_app_key"_s, u"device_id"_s, u"application_type"_s,
                           u"app_ver"_s, u"hash"_s, u"method"_s}));
    EXPECT_EQ(Request(0).find(u"method")->text(), u"UsersList"_s);
}

TEST_F(SignInRequests, EveryLoggedCopyOfTheAnswerHidesItsSecrets) {
    Answer({uR"({"status":true,"pin":"4321","name":"Eva Dvořáková"})"_s});
    EXPECT_TRUE(ClientAPI().LoginUser(3, u"3333"_s, true));
    // Each of the four headlines that copy the answer into the log appears once and ends with the
    // pin masked as ***, while the name stays as it came.
    for (const QString& headline :
         {u"Serverová aplikací vrací buffer: "_s, u"ClientSocket dostal korektní odpověď: "_s,
          u"Volání vrací korektní odpověd: "_s, u"Zpracovávám odpověď: "_s}) {
        const QStringList lines = ReadLogLines().filter(headline);
        ASSERT_EQ(lines.size(), 1) << headline.toStdString();
        EXPECT_TRUE(lines[0].endsWith(uR"({"status":true,"pin":"***","name":"Eva Dvořáková"})"_s))
            << lines[0].toStdString();
    }
    // Nor does any other line of the whole log carry it.
    const QStringList log = ReadLogLines();
    ASSERT_FALSE(log.isEmpty());
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(u"4321"_s)) << line.toStdString();
}
