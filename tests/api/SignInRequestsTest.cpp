#include "ApiTestSupport.h"
#include "api/ClientRequestLoginUser.h"
#include "api/ClientRequestRegisterClient.h"
#include "api/ClientRequestUsers.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"
#include "records/RecordHooks.h"

namespace {

const QString kRestaurant =
    uR"({"restaurant_hash":"R-77","name":"U Lípy","city":"Brno","street":"Dlouhá 1","phone":"1",)"
    uR"("www":"lipa.example","zip":"60200","default_currency_id":"1","vat_full":"21"})"_qs;

class SignInRequests : public ApiTest {
protected:
    void TearDown() override {
        RecordHooks::SetLogedUserRefresh({});
        GetRestaurant().ClearData();
        GetUser().ClearData();
        ApiTest::TearDown();
    }
};

} // namespace

TEST_F(SignInRequests, RegistrationBringsTheRestaurantWhoseHashLaterRequestsCarry) {
    EnvelopeSources().RestaurantHash = [] { return GetRestaurant().Hash.str(); };
    Answer({uR"({"status":true,"restaurant":)"_qs + kRestaurant + u'}',
            uR"({"status":false,"error_code":"401","error_message":"Přístup zamítnut"})"_qs});
    EXPECT_TRUE(ClientAPI().RegisterDevice(true));
    EXPECT_EQ(GetRestaurant().Name.str(), u"U Lípy"_qs);

    MessageRecorder messages;
    EXPECT_FALSE(ClientAPI().RegisterDevice(true));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].second, u"Přístup zamítnut"_qs);
    EXPECT_EQ(GetRestaurant().Name.str(), u"U Lípy"_qs); // a refusal leaves it as it was

    const JsonValue first = Request(0);
    EXPECT_EQ(Keys(first), kStandardEnvelope);
    EXPECT_EQ(first.find(u"method")->text(), u"RegisterClient"_qs);
    EXPECT_EQ(first.find(u"application_type")->text(), u"bar"_qs);
    EXPECT_EQ(first.find(u"hash")->text(), QString());
    EXPECT_EQ(Request(1).find(u"hash")->text(), u"R-77"_qs);

    EXPECT_EQ(LogCount(u"Vytvořen požadavek na registraci zařízení (klientské aplikace)"_qs), 2);
    EXPECT_EQ(LogCount(u"Dokončení zpracovávání odpovědi"_qs), 2);
    EXPECT_EQ(LogCount(u"Vrácena chybová zpráva: Přístup zamítnut"_qs), 1);
    EXPECT_EQ(LogCount(u"Vrácený status"_qs), 0);
}

TEST_F(SignInRequests, ANetworkFailureShowsNothing) {
    ClientAPI().SetServerIP(u"127.0.0.32"_qs);
    MessageRecorder messages;
    EXPECT_FALSE(ClientAPI().RegisterDevice(true));
    EXPECT_FALSE(ClientAPI().LoginUser(0, u"1234"_qs, true));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SignInRequests, LoginFillsTheSignedInUserAndItsLabel) {
    QString label;
    RecordHooks::SetLogedUserRefresh(
        [&](const RecordHooks::TLogedUserView& view) { label = view.Label; });
    Answer({uR"({"status":true,"bar_user_id":"5","name":"Eva","pin":"1234"})"_qs,
            uR"({"status":false,"error_code":"2","error_message":"Špatné heslo"})"_qs});
    EXPECT_TRUE(ClientAPI().LoginUser(0, u"1234"_qs, false));
    EXPECT_EQ(GetUser().ID, 5);
    EXPECT_EQ(GetUser().Name.str(), u"Eva"_qs);
    EXPECT_EQ(label, u"Eva"_qs);

    MessageRecorder messages;
    EXPECT_FALSE(ClientAPI().LoginUser(5, u"0000"_qs, false));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(GetUser().ID, 5);

    const JsonValue sent = Request(0);
    EXPECT_EQ(Keys(sent), kStandardEnvelope + QStringList({u"bar_user_id"_qs, u"password"_qs}));
    EXPECT_EQ(sent.find(u"bar_user_id")->text(), u"0"_qs);
    EXPECT_EQ(sent.find(u"password")->text(), u"1234"_qs);
    EXPECT_EQ(Request(1).find(u"bar_user_id")->text(), u"5"_qs);
    EXPECT_EQ(LogCount(u"Vrácený status: true"_qs), 1);
    EXPECT_EQ(LogCount(u"Vrácený status: false"_qs), 1);
    // The code and the user's pin never reach the log.
    EXPECT_FALSE(ReadLogLines().join(u'\n').contains(u"1234"));
}

TEST_F(SignInRequests, ALoginWhoseUserCannotBeReadStillCounts) {
    Answer({uR"({"status":true,"bar_user_id":"x5","name":"Eva"})"_qs});
    EXPECT_TRUE(ClientAPI().LoginUser(0, u"1"_qs, false));
    EXPECT_EQ(LogCount(u"Při načítání informací o uživateli došlo k chybě"_qs), 1);
}

TEST_F(SignInRequests, TheUserListKeepsReadableUsersOnly) {
    Answer({uR"({"status":true,"users":[{"bar_user_id":"1","name":"Eva"},{"bar_user_id":"abc"},)"
            uR"({"bar_user_id":3,"name":"Jan"}]})"_qs,
            uR"({"status":true})"_qs});
    TClientRequestUsers request;
    ASSERT_TRUE(request.ExecuteList());
    ASSERT_TRUE(request.Response.Users);
    ASSERT_EQ(request.Response.Users->size(), 2u);
    EXPECT_EQ(request.Response.Users->at(1)->Name.str(), u"Jan"_qs);
    ASSERT_TRUE(request.ExecuteList());
    EXPECT_FALSE(request.Response.Users);

    EXPECT_EQ(Keys(Request(0)),
              (QStringList{u"api_login"_qs, u"api_app_key"_qs, u"device_id"_qs,
                           u"application_type"_qs, u"app_ver"_qs, u"hash"_qs, u"method"_qs}));
    EXPECT_EQ(Request(0).find(u"method")->text(), u"UsersList"_qs);
}

TEST_F(SignInRequests, EveryLoggedCopyOfTheAnswerHidesItsSecrets) {
    Answer({uR"({"status":true,"pin":"4321","name":"Eva Dvořáková"})"_qs});
    EXPECT_TRUE(ClientAPI().LoginUser(3, u"3333"_qs, true));
    for (const QString& headline :
         {u"Serverová aplikací vrací buffer: "_qs, u"ClientSocket dostal korektní odpověď: "_qs,
          u"Volání vrací korektní odpověd: "_qs, u"Zpracovávám odpověď: "_qs}) {
        const QStringList lines = ReadLogLines().filter(headline);
        ASSERT_EQ(lines.size(), 1) << headline.toStdString();
        EXPECT_TRUE(lines[0].endsWith(uR"({"status":true,"pin":"***","name":"Eva Dvořáková"})"_qs))
            << lines[0].toStdString();
    }
}
