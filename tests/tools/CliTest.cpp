#include "ApiTestSupport.h"
#include "LoopbackAddresses.h"
#include "cli/CliCommand.h"
#include "core/Registry.h"

using namespace Qt::Literals::StringLiterals;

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
    const QStringList fTarget = {u"--server"_s, fPeerAddress.toString(), u"--port"_s,
                                 QString::number(kPeerPort)};
    ScopedEnv fStore{"TAVERNICA_MACHINE_STORE", fDir.file(u"machine.ini"_s)};
    // A key file of the given content; its path.
    QString KeyFile(const QString& content) {
        const QString path = fDir.file(u"api.key"_s);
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
    Answer({uR"({"status":true,"desks":[]})"_s});
    const QString keyFile = KeyFile(u"k7\n"_s);
    EXPECT_EQ(Run(fTarget + QStringList{u"--login"_s, u"bar7"_s, u"--key-file"_s, keyFile,
                                        u"--hash"_s, u"H9"_s, u"CloseDesk"_s, u"id=4"_s,
                                        u"items=[{\"id\":\"1\"}]"_s, u"note=a=b"_s}),
              0);
    EXPECT_EQ(fOut, uR"({"status":true,"desks":[]})"_s + u'\n');
    const JsonValue sent = Request();
    EXPECT_EQ(Keys(sent), kStandardEnvelope + QStringList({u"id"_s, u"items"_s, u"note"_s}));
    EXPECT_EQ(sent.find(u"api_login")->text(), u"bar7"_s);
    EXPECT_EQ(sent.find(u"api_app_key")->text(), u"k7"_s);
    EXPECT_EQ(sent.find(u"hash")->text(), u"H9"_s);
    EXPECT_EQ(sent.find(u"items")->toJson(), uR"([{"id":"1"}])"_s);
    EXPECT_EQ(sent.find(u"note")->text(), u"a=b"_s);
}

TEST_F(Cli, TakesTheCredentialsFromTheMachineStore) {
    SaveRegistry(u"ApiLogin"_s, u"stored"_s);
    SaveRegistry(u"ApiKey"_s, u"secret"_s);
    Answer({uR"({"status":true})"_s});
    EXPECT_EQ(Run(fTarget + QStringList{u"UsersList"_s}), 0);
    const JsonValue sent = Request();
    EXPECT_EQ(sent.find(u"api_login")->text(), u"stored"_s);
    EXPECT_EQ(sent.find(u"api_app_key")->text(), u"secret"_s);
    EXPECT_EQ(Keys(sent).last(), u"method"_s);
}

TEST_F(Cli, ExitCodesTellAgreementRefusalAndNoExchange) {
    Answer({uR"({"status":false,"error_code":"5","error_message":"Stůl nebyl nalezen"})"_s,
            uR"({"status":"true","products":[]})"_s, uR"({"status":"true"})"_s, u"<html>"_s});
    EXPECT_EQ(Run(fTarget + QStringList{u"DeskByID"_s, u"id=99"_s}), 1);
    EXPECT_EQ(fErr, u"Stůl nebyl nalezen\n"_s);
    EXPECT_EQ(Run(fTarget + QStringList{u"ProductsList"_s}), 0);
    EXPECT_EQ(Run(fTarget + QStringList{u"Desks"_s}), 1);
    EXPECT_EQ(Run(fTarget + QStringList{u"Desks"_s}), 1);
    EXPECT_EQ(fOut, u"<html>\n"_s);

    const QString silent = Loopback::Address(Loopback::Block::Tools, 2); // nothing listens there
    EXPECT_EQ(Run({u"--server"_s, silent, u"Desks"_s}), 2);
    EXPECT_TRUE(fErr.startsWith(u"no answer from "_s + silent + u":3333"_s));
    for (const QStringList& wrong :
         {QStringList{}, QStringList{u"--port"_s, u"0"_s, u"Desks"_s}, QStringList{u"--port"_s},
          QStringList{u"--color"_s, u"x"_s, u"Desks"_s}, QStringList{u"Desks"_s, u"novalue"_s},
          QStringList{u"Desks"_s, u"items=[1,"_s}}) {
        EXPECT_EQ(Run(wrong), 2) << wrong.join(u' ').toStdString();
        EXPECT_FALSE(fErr.isEmpty());
    }
}

// A key on the command line is readable by every user of the machine: the file or the
// environment take its place, and the machine store stays the default.
TEST_F(Cli, TheKeyComesFromAFileOrTheEnvironmentNeverFromTheCommandLine) {
    SaveRegistry(u"ApiLogin"_s, u"stored"_s);
    SaveRegistry(u"ApiKey"_s, u"from-store"_s);
    const QString keyFile = KeyFile(u"from-file\r\n"_s);
    Answer({uR"({"status":true})"_s, uR"({"status":true})"_s, uR"({"status":true})"_s});
    {
        ScopedEnv variable("TAVERNICA_API_KEY", u"from-env"_s);
        EXPECT_EQ(Run(fTarget + QStringList{u"--key-file"_s, keyFile, u"Desks"_s}), 0);
        EXPECT_EQ(Run(fTarget + QStringList{u"Desks"_s}), 0);
    }
    EXPECT_EQ(Run(fTarget + QStringList{u"Desks"_s}), 0);
    EXPECT_EQ(Request(0).find(u"api_app_key")->text(), u"from-file"_s);
    EXPECT_EQ(Request(1).find(u"api_app_key")->text(), u"from-env"_s);
    EXPECT_EQ(Request(2).find(u"api_app_key")->text(), u"from-store"_s);
    EXPECT_EQ(Request(2).find(u"api_login")->text(), u"stored"_s);

    // Refused before anything is sent.
    const QStringList refused[] = {
        {u"--key"_s, u"secret"_s, u"Desks"_s},
        {u"--key=secret"_s, u"Desks"_s},
        {u"--key-file"_s, fDir.file(u"missing.key"_s), u"Desks"_s},
        {u"--key-file"_s, KeyFile(u"\n"_s), u"Desks"_s},
    };
    for (const QStringList& arguments : refused) {
        EXPECT_EQ(Run(fTarget + arguments), 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(fErr.contains(u"secret"_s));
    }
    Run(fTarget + refused[0]);
    EXPECT_TRUE(fErr.startsWith(u"--key is not accepted"_s)) << fErr.toStdString();
    EXPECT_TRUE(fErr.contains(u"--key-file"_s) && fErr.contains(u"TAVERNICA_API_KEY"_s));
    fPeer->Finish();
    EXPECT_EQ(fPeer->Requests().size(), 3u);
}

TEST_F(Cli, HelpListsTheMethodsAndSaysANewDeviceRegistersFirst) {
    for (const QString& option : {u"--help"_s, u"-h"_s}) {
        EXPECT_EQ(Run(fTarget + QStringList{option}), 0) << fErr.toStdString();
        EXPECT_TRUE(fErr.isEmpty());
        EXPECT_TRUE(fOut.startsWith(u"usage: tavernica-cli"_s));
        for (const QString& method : {u"RegisterClient"_s, u"CloseDesk"_s, u"StockTakingValues"_s})
            EXPECT_TRUE(fOut.contains(u"\n  "_s + method + u' ')) << method.toStdString();
        EXPECT_TRUE(fOut.contains(u"until it has sent RegisterClient"_s));
        EXPECT_TRUE(fOut.contains(u"--key-file"_s));
    }
}
