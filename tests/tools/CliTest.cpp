#include "ApiTestSupport.h"
#include "cli/CliCommand.h"
#include "core/Registry.h"

namespace {

// Its own address: the test programs may run side by side.
class Cli : public ApiTest {
protected:
    Cli() : ApiTest(QStringLiteral("127.0.0.34")) {}

    int Run(QStringList arguments) {
        fOut.clear();
        fErr.clear();
        QTextStream out(&fOut);
        QTextStream err(&fErr);
        return RunCli(arguments, out, err);
    }
    const QStringList fTarget = {u"--server"_qs, fPeerAddress.toString(), u"--port"_qs,
                                 QString::number(kPeerPort)};
    ScopedEnv fStore{"TAVERNICA_MACHINE_STORE", fDir.file(u"machine.ini"_qs)};
    QString fOut;
    QString fErr;
};

} // namespace

TEST_F(Cli, SendsTheMethodWithItsKeysInTheTerminalsEnvelope) {
    Answer({uR"({"status":true,"desks":[]})"_qs});
    EXPECT_EQ(Run(fTarget + QStringList{u"--login"_qs, u"bar7"_qs, u"--key"_qs, u"k7"_qs,
                                        u"--hash"_qs, u"H9"_qs, u"CloseDesk"_qs, u"id=4"_qs,
                                        u"items=[{\"id\":\"1\"}]"_qs, u"note=a=b"_qs}),
              0);
    EXPECT_EQ(fOut, uR"({"status":true,"desks":[]})"_qs + u'\n');
    const JsonValue sent = Request();
    EXPECT_EQ(Keys(sent), kStandardEnvelope + QStringList({u"id"_qs, u"items"_qs, u"note"_qs}));
    EXPECT_EQ(sent.find(u"api_login")->text(), u"bar7"_qs);
    EXPECT_EQ(sent.find(u"api_app_key")->text(), u"k7"_qs);
    EXPECT_EQ(sent.find(u"hash")->text(), u"H9"_qs);
    EXPECT_EQ(sent.find(u"items")->toJson(), uR"([{"id":"1"}])"_qs);
    EXPECT_EQ(sent.find(u"note")->text(), u"a=b"_qs);
}

TEST_F(Cli, TakesTheCredentialsFromTheMachineStore) {
    SaveRegistry(u"ApiLogin"_qs, u"stored"_qs);
    SaveRegistry(u"ApiKey"_qs, u"secret"_qs);
    Answer({uR"({"status":true})"_qs});
    EXPECT_EQ(Run(fTarget + QStringList{u"UsersList"_qs}), 0);
    const JsonValue sent = Request();
    EXPECT_EQ(sent.find(u"api_login")->text(), u"stored"_qs);
    EXPECT_EQ(sent.find(u"api_app_key")->text(), u"secret"_qs);
    EXPECT_EQ(Keys(sent).last(), u"method"_qs);
}

TEST_F(Cli, ExitCodesTellAgreementRefusalAndNoExchange) {
    Answer({uR"({"status":false,"error_code":"5","error_message":"Stůl nebyl nalezen"})"_qs,
            uR"({"status":"true","products":[]})"_qs, uR"({"status":"true"})"_qs, u"<html>"_qs});
    EXPECT_EQ(Run(fTarget + QStringList{u"DeskByID"_qs, u"id=99"_qs}), 1);
    EXPECT_EQ(fErr, u"Stůl nebyl nalezen\n"_qs);
    EXPECT_EQ(Run(fTarget + QStringList{u"ProductsList"_qs}), 0);
    EXPECT_EQ(Run(fTarget + QStringList{u"Desks"_qs}), 1);
    EXPECT_EQ(Run(fTarget + QStringList{u"Desks"_qs}), 1);
    EXPECT_EQ(fOut, u"<html>\n"_qs);

    EXPECT_EQ(Run({u"--server"_qs, u"127.0.0.32"_qs, u"Desks"_qs}), 2);
    EXPECT_TRUE(fErr.startsWith(u"no answer from 127.0.0.32:3333"));
    for (const QStringList& wrong :
         {QStringList{}, QStringList{u"--port"_qs, u"0"_qs, u"Desks"_qs}, QStringList{u"--port"_qs},
          QStringList{u"--color"_qs, u"x"_qs, u"Desks"_qs}, QStringList{u"Desks"_qs, u"novalue"_qs},
          QStringList{u"Desks"_qs, u"items=[1,"_qs}}) {
        EXPECT_EQ(Run(wrong), 2) << wrong.join(u' ').toStdString();
        EXPECT_FALSE(fErr.isEmpty());
    }
}
