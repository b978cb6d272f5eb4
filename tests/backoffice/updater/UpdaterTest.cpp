#include "TestSupport.h"
#include "UpdateHttpServer.h"
#include "WidgetTestSupport.h"
#include "ZipFixture.h"
#include "backoffice/updater/FormUpdater.h"
#include "backoffice/updater/UpdateDownload.h"
#include "core/LocalSettings.h"
#include "core/UpdateSignature.h"
#include "records/DataRestaurant.h"
#include "screens/buttons/RestActionButton.h"
#include "shell/Terminal.h"
#include "signin/login/UsersLoginLarge.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kVersion = u"2.0.1"_s;
const QString kArguments = u"/SILENT /NOCANCEL /FORCECLOSEAPPLICATIONS /RESTARTAPPLICATIONS"_s;

// Members are public: the failure cases arrange the fixture from outside.
class Updater : public ::testing::Test {
public:
    void SetUp() override {
        SetLocalSeting(u"AppDir"_s, Data());
        SetLocalSeting(u"UpdateServer"_s, fHttp.Url().toString());
        SetLocalSeting(u"UpdatePublicKey"_s, QString::fromLatin1(fKey.Public.toBase64()));
        Answer(R"({"status":"true","data":{"versions":{
            "server":{"version":"2.0.1","file":"/files/server.zip"},
            "bar":{"version":"2.0.1","file":"/files/bar.zip"}}}})");
        Publish(u"/files/server.zip"_s, MakeZip({{u"server.run"_s, Installer(u"server"_s), 0100755},
                                                 {u"tavernica-server.deb"_s, "package"}}));
        // The bar's package comes through a redirect on the same server.
        fHttp.Set(u"/files/bar.zip"_s, {}, 302, "Location: /mirror/bar.zip\r\n");
        const QByteArray bar = MakeZip({{u"bar.run"_s, Installer(u"bar"_s), 0100755}});
        fHttp.Set(u"/mirror/bar.zip"_s, bar);
        fHttp.Set(u"/files/bar.zip.sig"_s, UpdateSignature::Sign(bar, fKey.Secret));
    }

    QString Data() const { return fWork.file(u"data"_s); }
    QString Folder() const { return Data() + u"/install"_s; }
    QString Record() const { return fWork.file(u"installed.txt"_s); }

    // A test installer: records its name, arguments and folder, then ends with aExit.
    QByteArray Installer(const QString& aName, int aExit = 0, const QString& aBefore = {}) const {
        return (u"#!/bin/sh\n"_s + aBefore + u"echo \""_s + aName + u" $* in $(pwd)\" >> '"_s +
                Record() + u"'\necho installed "_s + aName + u"\nexit "_s + QString::number(aExit) +
                u'\n')
            .toUtf8();
    }
    void Answer(const QByteArray& aJson) { fHttp.Set(u"/api/v1/versions"_s, aJson); }
    void Publish(const QString& aPath, const QByteArray& aZip, const QByteArray& aSecret = {}) {
        fHttp.Set(aPath, aZip);
        fHttp.Set(aPath + u".sig"_s,
                  UpdateSignature::Sign(aZip, aSecret.isEmpty() ? fKey.Secret : aSecret));
    }
    QStringList Installed() const {
        QStringList lines = ReadTextFile(Record()).split(u'\n', Qt::SkipEmptyParts);
        return lines;
    }

    struct Outcome {
        int green = 0;         // labels green from the first one
        bool onlyFirst = true; // no label green after a white one
        bool closeShown = false;
        QStringList log;
        QString title;
    };
    static Outcome Read(const TFormUpdater& aForm) {
        Outcome outcome;
        bool white = false;
        for (const QLabel* label : aForm.StepLabels) {
            const bool green = label->palette().color(QPalette::WindowText) != QColor(Qt::white);
            if (green && white)
                outcome.onlyFirst = false;
            white = white || !green;
            outcome.green += green && !white ? 1 : 0;
        }
        outcome.closeShown = aForm.ButtonClose->isVisible();
        outcome.log = aForm.Memo->toPlainText().split(u'\n');
        outcome.title = aForm.windowTitle();
        return outcome;
    }
    Outcome Run() {
        TFormUpdater form;
        form.version = kVersion;
        form.show();
        EXPECT_TRUE(WaitUntil([&] { return form.RunEnded(); }));
        return Read(form);
    }

    ScopedWorkDir fWork;
    ScopedEnv fHome{"TAVERNICA_HOME", fWork.path()};
    TUpdateHttpServer fHttp{QHostAddress(u"127.0.43.1"_s)};
    UpdateSignature::KeyPair fKey = UpdateSignature::MakeKeyPair();
};

TEST_F(Updater, CompleteRunInstallsBothPackagesAndOffersClose) {
    TFormUpdater form;
    form.version = kVersion;
    // The window answers while an installer runs: its events are seen during the run; Escape
    // then does not close it and "Zavřít" is not offered.
    bool seenDuringInstall = false;
    bool leavableDuringInstall = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!form.Memo->toPlainText().endsWith(u"Spouštím instalaci serveru"_s))
            return;
        seenDuringInstall = true;
        form.reject();
        leavableDuringInstall =
            leavableDuringInstall || !form.isVisible() || form.ButtonClose->isVisible();
    });
    probe.start(20);
    Publish(u"/files/server.zip"_s,
            MakeZip({{u"server.run"_s, Installer(u"server"_s, 0, u"sleep 1\n"_s), 0100755}}));
    form.show();
    ASSERT_TRUE(WaitUntil([&] { return form.RunEnded(); }));
    const Outcome outcome = Read(form);

    EXPECT_EQ(outcome.green, TFormUpdater::kStepCount);
    EXPECT_TRUE(outcome.closeShown);
    EXPECT_TRUE(seenDuringInstall);
    EXPECT_FALSE(leavableDuringInstall);
    EXPECT_EQ(outcome.title, u"Aktualizace na verzi: 2.0.1"_s);
    const QString folder = QFileInfo(Folder()).canonicalFilePath();
    EXPECT_EQ(Installed(), (QStringList{u"server "_s + kArguments + u" in "_s + folder,
                                        u"bar "_s + kArguments + u" in "_s + folder}));
    const QStringList expected = {
        u"Start aktualizace..."_s,
        u"Čištění"_s,
        u"Zjišťuji dostupné verze"_s,
        u"Odpověď serveru je v pořádku"_s,
        u"Stažení serveru: "_s + fHttp.Url(u"/files/server.zip"_s).toString(),
        u"Server byl úspěšně stažen, rozbaluji"_s,
        u"Spouštím instalaci serveru"_s,
        u"installed server"_s,
        u"Instalace serveru dokončena"_s,
        u"Stažení baru: "_s + fHttp.Url(u"/files/bar.zip"_s).toString(),
        u"Bar byl úspěšně stažen, rozbaluji"_s,
        u"Spouštím instalaci baru"_s,
        u"installed bar"_s,
        u"Instalace baru dokončena"_s,
        u"Nyní můžete okno zavřít"_s,
    };
    EXPECT_EQ(outcome.log, expected);
    // The working folder is private and the packages are gone from it.
    EXPECT_EQ(QFileInfo(Folder()).permissions() & 0x0777,
              QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    EXPECT_TRUE(form.BarInstalled());
    form.ButtonClose->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Updater, AStoppedRunOffersCloseWithoutOkAndEmptyVersionClosesAtOnce) {
    TFormUpdater form;
    form.show();
    EXPECT_TRUE(WaitUntil([&] { return !form.isVisible(); }));
    EXPECT_TRUE(fHttp.Requests.isEmpty());

    Answer(R"({"status":"false"})");
    form.version = kVersion;
    form.show();
    ASSERT_TRUE(WaitUntil([&] { return form.RunEnded(); }));
    // A stopped run is not a way out of the terminal: "Zavřít" (or Escape) closes it, not OK.
    EXPECT_TRUE(form.ButtonClose->isVisible());
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(UpdateAddress, HttpsOrPlainHttpToALoopbackAddressOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"https://updates.example.com/api", true},
        {"HTTPS://updates.example.com", true},
        {"http://127.0.43.1:8080", true},
        {"http://[::1]/", true},
        {"http://localhost/", false}, // a name may resolve anywhere
        {"http://192.0.2.10/", false},
        {"ftp://updates.example.com/", false},
        {"file:///etc/passwd", false},
        {"https://user:secret@updates.example.com/", false},
        {"https:///no-host", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(IsAllowedUpdateAddress(QUrl(QString::fromLatin1(address))), allowed) << address;
}

// The sign-in window's key opens the terminal's updater for the announced version; after a
// complete run the terminal ends (its kiosk unit starts the new version), after a stopped run
// it goes on.
TEST_F(Updater, TheSignInKeyOpensTheUpdaterAndTheTerminalEndsAfterItsOwnPackage) {
    TTerminal terminal;
    int restarts = 0;
    terminal.SetRestartAfterUpdate([&] { ++restarts; });
    QStringList shown;
    ModalAnswer answer([&](QDialog& aDialog) {
        auto* updater = qobject_cast<TFormUpdater*>(&aDialog);
        if (!updater)
            return int(QDialog::Rejected);
        shown << updater->version;
        updater->show();
        EXPECT_TRUE(WaitUntil([&] { return updater->RunEnded(); }));
        if (updater->ButtonClose->isVisible())
            updater->ButtonClose->click();
        updater->hide();
        return updater->result();
    });
    const auto saved = GetRestaurant().SoftwareVersions;
    ScopedReset restore([saved] { GetRestaurant().SoftwareVersions = saved; });
    GetRestaurant().SoftwareVersions.Bar = u"2.0.1"_s;

    terminal.SignInWindow().ButtonNewVersion->click();
    EXPECT_EQ(shown, QStringList{u"2.0.1"_s});
    EXPECT_EQ(Installed().size(), 2);
    EXPECT_EQ(restarts, 1);

    Answer(R"({"status":"false"})");
    terminal.SignInWindow().ButtonNewVersion->click();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(restarts, 1);
}

// A leftover of an earlier run is cleared before anything else happens; a link placed in the
// folder is removed, not followed.
TEST_F(Updater, CleaningEmptiesTheWorkingFolderWithoutFollowingLinks) {
    QDir().mkpath(Folder());
    const QString outside = fWork.file(u"keep.txt"_s);
    QFile keep(outside);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("kept");
    keep.close();
    QFile::link(outside, Folder() + u"/bar.run"_s);
    QFile stale(Folder() + u"/server.zip"_s);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    Answer(R"({"status":"false"})");

    Run();
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(ReadTextFile(outside), u"kept"_s);
}

struct FailureCase {
    const char* name;
    std::function<void(Updater&)> arrange;
    int green;                 // the steps done before the run stopped
    int installersRun;         // lines of the record
    QString logged;            // part of the last log line; empty: no error line
    bool nothingAsked = false; // no request reached the server
};

} // namespace

class UpdaterFailure : public Updater, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UpdaterFailure, StopsAtItsStepWithNothingRunOrWrittenOutside) {
    const FailureCase& c = GetParam();
    c.arrange(*this);
    const Outcome outcome = Run();

    EXPECT_EQ(outcome.green, c.green);
    EXPECT_TRUE(outcome.onlyFirst);
    EXPECT_TRUE(outcome.closeShown);
    EXPECT_EQ(Installed().size(), c.installersRun) << Installed().join(u'|').toStdString();
    if (c.logged.isEmpty()) {
        EXPECT_FALSE(outcome.log.join(u'\n').contains(u"NASTALA CHYBA"_s));
    } else {
        EXPECT_TRUE(outcome.log.last().startsWith(u"NASTALA CHYBA: "_s) &&
                    outcome.log.last().contains(c.logged))
            << outcome.log.last().toStdString();
    }
    if (c.nothingAsked) {
        EXPECT_TRUE(fHttp.Requests.isEmpty()) << fHttp.Requests.join(u' ').toStdString();
    }
    // Only the working folder was written in the data folder, nothing beside it.
    EXPECT_EQ(QDir(Data()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{u"install"_s});
    EXPECT_FALSE(QFileInfo::exists(fWork.file(u"escaped"_s)));
    EXPECT_FALSE(QFileInfo::exists(Data() + u"/escaped"_s));
}

namespace {

QByteArray ServerZip(Updater& aTest, std::vector<TZipEntry> aEntries, bool aInstaller = true) {
    if (aInstaller)
        aEntries.push_back({u"server.run"_s, aTest.Installer(u"server"_s), 0100755});
    return MakeZip(aEntries);
}

void SetServerZip(Updater& aTest, std::vector<TZipEntry> aEntries, bool aInstaller = true) {
    aTest.Publish(u"/files/server.zip"_s, ServerZip(aTest, std::move(aEntries), aInstaller));
}

const FailureCase kFailures[] = {
    {"StatusNotTrue", [](Updater& t) { t.Answer(R"({"status":"false","data":{}})"); }, 0, 0, {}},
    {"AnswerNotJson", [](Updater& t) { t.Answer("<html>maintenance</html>"); }, 0, 0,
     u"není objekt JSON"_s},
    {"AnswerWithoutBar",
     [](Updater& t) {
         t.Answer(R"({"status":"true","data":{"versions":{"server":{"file":"/s.zip"}}}})");
     },
     0, 0, u"\"bar\""_s},
    {"NoPublicKey", [](Updater&) { SetLocalSeting(u"UpdatePublicKey"_s, QString()); }, 0, 0,
     u"UpdatePublicKey"_s, true},
    {"PublicKeyNotAKey", [](Updater&) { SetLocalSeting(u"UpdatePublicKey"_s, u"bm90IGEga2V5"_s); },
     0, 0, u"UpdatePublicKey"_s, true},
    {"PlainHttpToAnotherHost",
     [](Updater&) { SetLocalSeting(u"UpdateServer"_s, u"http://192.0.2.10"_s); }, 0, 0,
     u"UpdateServer"_s, true},
    {"DownloadFails", [](Updater& t) { t.fHttp.Remove(u"/files/server.zip"_s); }, 1, 0,
     u"Balíček nelze stáhnout"_s},
    {"RedirectToPlainHttpElsewhere",
     [](Updater& t) {
         t.fHttp.Set(u"/files/server.zip"_s, {}, 302, "Location: http://192.0.2.10/server.zip\r\n");
     },
     1, 0, u"přesměrování"_s},
    {"SignatureMissing", [](Updater& t) { t.fHttp.Remove(u"/files/server.zip.sig"_s); }, 1, 0,
     u"Podpis balíčku nelze stáhnout"_s},
    {"SignatureOfAnotherKey",
     [](Updater& t) {
         t.Publish(u"/files/server.zip"_s, ServerZip(t, {}), UpdateSignature::MakeKeyPair().Secret);
     },
     1, 0, u"nesouhlasí"_s},
    {"PackageChangedAfterSigning",
     [](Updater& t) {
         SetServerZip(t, {});
         t.fHttp.Set(u"/files/server.zip"_s, ServerZip(t, {{u"extra"_s, "x"}}));
     },
     1, 0, u"nesouhlasí"_s},
    {"EntryWithDotDot",
     [](Updater& t) {
         SetServerZip(t, {{u"../escaped"_s, "x"}});
     },
     2, 0, u"cesta mimo"_s},
    {"EntryWithAbsolutePath",
     [](Updater& t) {
         SetServerZip(t, {{t.fWork.file(u"escaped"_s), "x"}});
     },
     2, 0, u"cesta mimo"_s},
    {"InstallerIsALink",
     [](Updater& t) {
         SetServerZip(t, {{u"server.run"_s, "/bin/true", 0120777}}, false);
     },
     2, 0, u"odkaz"_s},
    {"InstallerMissing",
     [](Updater& t) {
         SetServerZip(t, {{u"readme.txt"_s, "x"}}, false);
     },
     2, 0, u"neobsahuje instalátor server.run"_s},
    {"InstallerFails",
     [](Updater& t) {
         t.Publish(u"/files/server.zip"_s,
                   MakeZip({{u"server.run"_s, t.Installer(u"server"_s, 3), 0100755}}));
     },
     3, 1, u"kód 3"_s},
    {"BarSignatureOfAnotherKey",
     [](Updater& t) {
         const QByteArray bar = MakeZip({{u"bar.run"_s, t.Installer(u"bar"_s), 0100755}});
         t.fHttp.Set(u"/files/bar.zip.sig"_s,
                     UpdateSignature::Sign(bar, UpdateSignature::MakeKeyPair().Secret));
     },
     4, 1, u"nesouhlasí"_s},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, UpdaterFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });
