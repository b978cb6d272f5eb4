#include "ApiTestSupport.h"
#include "LoopbackAddresses.h"
#include "cli/CliCommand.h"
#include "core/Registry.h"

namespace {

// Its own address: the test programs may run side by side.
class Cli : public ApiTest {
protected:
    Cli() : ApiTest(Loopback::Address(Loopback::Block::Tools, 1)) {}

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
    // A key file of the given content; its path.
    QString KeyFile(const QString& content) {
        const QString path = fDir.file(u"api.key"_qs);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
        return path;
    }
    ScopedEnv fNoKeyVariable{"TAVERNICA_API_KEY", QString()};
    QString fOut;
    QString fErr;
};

} // namespace

TEST_F(Cli, SendsTheMethodWithItsKeysInTheTerminalsEnvelope) {
    Answer({uR"({"status":true,"desks":[]})"_qs});
    const QString keyFile = KeyFile(u"k7\n"_qs);
    EXPECT_EQ(Run(fTarget + QStringList{u"--login"_qs, u"bar7"_qs, u"--key-file"_qs, keyFile,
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

    const QString silent = Loopback::Address(Loopback::Block::Tools, 2); // nothing listens there
    EXPECT_EQ(Run({u"--server"_qs, silent, u"Desks"_qs}), 2);
    EXPECT_TRUE(fErr.startsWith(u"no answer from "_qs + silent + u":3333"_qs));
    for (const QStringList& wrong :
         {QStringList{}, QStringList{u"--port"_qs, u"0"_qs, u"Desks"_qs}, QStringList{u"--port"_qs},
          QStringList{u"--color"_qs, u"x"_qs, u"Desks"_qs}, QStringList{u"Desks"_qs, u"novalue"_qs},
          QStringList{u"Desks"_qs, u"items=[1,"_qs}}) {
        EXPECT_EQ(Run(wrong), 2) << wrong.join(u' ').toStdString();
        EXPECT_FALSE(fErr.isEmpty());
    }
}

// A key on the command line is readable by every user of the machine: the file or the
// environment take its place, and the machine store stays the default.
TEST_F(Cli, TheKeyComesFromAFileOrTheEnvironmentNeverFromTheCommandLine) {
    SaveRegistry(u"ApiLogin"_qs, u"stored"_qs);
    SaveRegistry(u"ApiKey"_qs, u"from-store"_qs);
    const QString keyFile = KeyFile(u"from-file\r\n"_qs);
    Answer({uR"({"status":true})"_qs, uR"({"status":true})"_qs, uR"({"status":true})"_qs});
    {
        ScopedEnv variable("TAVERNICA_API_KEY", u"from-env"_qs);
        EXPECT_EQ(Run(fTarget + QStringList{u"--key-file"_qs, keyFile, u"Desks"_qs}), 0);
        EXPECT_EQ(Run(fTarget + QStringList{u"Desks"_qs}), 0);
    }
    EXPECT_EQ(Run(fTarget + QStringList{u"Desks"_qs}), 0);
    EXPECT_EQ(Request(0).find(u"api_app_key")->text(), u"from-file"_qs);
    EXPECT_EQ(Request(1).find(u"api_app_key")->text(), u"from-env"_qs);
    EXPECT_EQ(Request(2).find(u"api_app_key")->text(), u"from-store"_qs);
    EXPECT_EQ(Request(2).find(u"api_login")->text(), u"stored"_qs);

    // Refused before anything is sent.
    const QStringList refused[] = {
        {u"--key"_qs, u"secret"_qs, u"Desks"_qs},
        {u"--key=secret"_qs, u"Desks"_qs},
        {u"--key-file"_qs, fDir.file(u"missing.key"_qs), u"Desks"_qs},
        {u"--key-file"_qs, KeyFile(u"\n"_qs), u"Desks"_qs},
    };
    for (const QStringList& arguments : refused) {
        EXPECT_EQ(Run(fTarget + arguments), 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(fErr.contains(u"secret"_qs));
    }
    Run(fTarget + refused[0]);
    EXPECT_TRUE(fErr.startsWith(u"--key is not accepted"_qs)) << fErr.toStdString();
    EXPECT_TRUE(fErr.contains(u"--key-file"_qs) && fErr.contains(u"TAVERNICA_API_KEY"_qs));
    fPeer->Finish();
    EXPECT_EQ(fPeer->Requests().size(), 3u);
}

TEST_F(Cli, HelpListsTheMethodsAndSaysANewDeviceRegistersFirst) {
    for (const QString& option : {u"--help"_qs, u"-h"_qs}) {
        EXPECT_EQ(Run(fTarget + QStringList{option}), 0) << fErr.toStdString();
        EXPECT_TRUE(fErr.isEmpty());
        EXPECT_TRUE(fOut.startsWith(u"usage: tavernica-cli"_qs));
        for (const QString& method :
             {u"RegisterClient"_qs, u"CloseDesk"_qs, u"StockTakingValues"_qs})
            EXPECT_TRUE(fOut.contains(u"\n  "_qs + method + u' ')) << method.toStdString();
        EXPECT_TRUE(fOut.contains(u"until it has sent RegisterClient"_qs));
        EXPECT_TRUE(fOut.contains(u"--key-file"_qs));
    }
}
