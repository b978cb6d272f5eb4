/*
 * Runs the update dialog: once the window shows, a one-second single-shot timer calls RunUpdate.
 * RunUpdate empties a private install folder, fetches the versions answer, then passes the server
 * package and then the bar package through InstallPackage, which downloads, checks the signature,
 * unpacks with SafeUnzip and runs the installer through RunInstaller. Every network and installer
 * wait spins a nested event loop inside that one timer call, so fRunning stops a repeated show
 * from starting a second run, and reject() ignores Escape until fRunEnded. Each failure goes
 * through Fail, which logs the reason and returns false, and the first failure ends the run.
 */
#include "backoffice/updater/FormUpdater.h"

#include "backoffice/updater/SafeUnzip.h"
#include "backoffice/updater/UpdateDownload.h"
#include "core/DataFolder.h"
#include "core/Errors.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/UpdateSignature.h"
#include "screens/Fonts.h"
#include "screens/Palette.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kPanel(0x2B, 0x2B, 0x2B);
const QColor kWaiting(Qt::white);
const QColor kDone(0x00, 0xC8, 0x00);

const QString kVersionsPath = QStringLiteral("/api/v1/versions");
// Caps on fetched bodies: the versions answer may be up to 1 MiB (1 << 20 = 1,048,576 bytes), each
// package up to 512 MiB and its signature up to 1024 bytes; DownloadUpdateFile fails a transfer
// that passes its cap.
constexpr qint64 kMaxVersionsAnswer = qint64(1) << 20;
constexpr qint64 kMaxPackage = qint64(512) << 20;
constexpr qint64 kMaxSignature = 1024;

// Index order is the order of the run: 0 is the versions query, 1 to 3 download, unpack and
// install the server package, and 4 to 6 do the same for the bar; the FirstStep values 1 and 4 in
// RunUpdate rely on it.
const char* const kStepTexts[TFormUpdater::kStepCount] = {
    "- Zjištění verzí software", "- Stažení serveru", "- Rozbalení serveru",
    "- Instalace serveru",       "- Stažení baru",    "- Rozbalení baru",
    "- Instalace baru",
};

const QString kError = QStringLiteral("NASTALA CHYBA: ");

void SetColor(QLabel* aLabel, const QColor& aColor) {
    QPalette palette = aLabel->palette();
    palette.setColor(QPalette::WindowText, aColor);
    aLabel->setPalette(palette);
}

// data → versions → aName → file; empty when any part is missing.
QString FileAddress(const QJsonObject& aAnswer, const QString& aName) {
    const QJsonValue file =
        aAnswer[u"data"].toObject()[u"versions"].toObject()[aName].toObject()[u"file"];
    return file.isString() ? file.toString() : QString();
}

// Owner-only: the folder holds code about to be run.
constexpr QFile::Permissions kPrivateFolder =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

const QStringList TFormUpdater::kInstallerArguments = {
    QStringLiteral("/SILENT"), QStringLiteral("/NOCANCEL"),
    QStringLiteral("/FORCECLOSEAPPLICATIONS"), QStringLiteral("/RESTARTAPPLICATIONS")};

// One package's run: FirstStep indexes StepLabels and is marked when the signature matches,
// FirstStep + 1 after unpacking and FirstStep + 2 after installing; Zip and Installer are file
// names inside fFolder, and the remaining fields are log lines.
struct TFormUpdater::TPackage {
    int FirstStep; // the label of its download
    QString Zip;
    QString Installer;
    QString Download;
    QString Downloaded;
    QString Starting;
    QString Installed;
};

TFormUpdater::TFormUpdater(QWidget* aParent)
    : QDialog(aParent), fNetwork(new QNetworkAccessManager(this)) {
    setObjectName(QStringLiteral("FormUpdater"));
    // No close box: "Zavřít", shown once the run has ended, is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Aktualizace"));
    resize(800, 500);

    PanelLeft = new QWidget(this);
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    PanelLeft->setAutoFillBackground(true);
    QPalette panel = PanelLeft->palette();
    panel.setColor(QPalette::Window, kPanel);
    PanelLeft->setPalette(panel);
    auto* steps = new QVBoxLayout(PanelLeft);
    for (int i = 0; i < kStepCount; ++i) {
        StepLabels[i] = new QLabel(QString::fromUtf8(kStepTexts[i]), PanelLeft);
        StepLabels[i]->setObjectName(QStringLiteral("LabelStep%1").arg(i + 1));
        StepLabels[i]->setFont(DosisFont(18));
        steps->addWidget(StepLabels[i]);
    }
    steps->addStretch();
    ButtonClose = NewActionKey(PanelLeft, QStringLiteral("ButtonClose"), QStringLiteral("Zavřít"),
                               Palette::kConfirm, DosisFont(18));
    ButtonClose->setMinimumHeight(60);
    steps->addWidget(ButtonClose);
    connect(ButtonClose, &QAbstractButton::clicked, this, &TFormUpdater::ButtonCloseClick);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);

    // Single-shot, one second: the run starts from the event loop after the window has shown, not
    // inside showEvent.
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TFormUpdater::TimerTimer);
    // Called while the window is still hidden, so it only lays out the panels and hides the close
    // button; the run waits for showEvent.
    FormShow();
}

TFormUpdater::~TFormUpdater() = default;

// Each show repeats FormShow; while a run goes on, its fRunning check leaves that run alone.
void TFormUpdater::showEvent(QShowEvent* aEvent) {
    QDialog::showEvent(aEvent);
    FormShow();
}

void TFormUpdater::resizeEvent(QResizeEvent* aEvent) {
    QDialog::resizeEvent(aEvent);
    LayoutPanels();
}

// Splits the window into two halves; with width 801, half is 400, so the panel is 400 wide and the
// log box 401.
void TFormUpdater::LayoutPanels() {
    const int half = width() / 2;
    PanelLeft->setGeometry(0, 0, half, height());
    Memo->setGeometry(half, 0, width() - half, height());
}

void TFormUpdater::reject() {
    // Escape does not end a run half way; once it has ended it closes like "Zavřít".
    if (fRunEnded)
        QDialog::reject();
}

void TFormUpdater::FormShow() {
    LayoutPanels();
    ButtonClose->hide();
    if (!isVisible())
        return;
    // With no version to install the dialog closes as Rejected; done() is queued so it runs after
    // the show event has finished, not inside it.
    if (version.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        return;
    }
    // A show during a run (the nested event loops keep events flowing) must not reset the labels
    // or restart the timer.
    if (fRunning)
        return;
    // Reset for the new run so that BarInstalled, RunEnded and the close result describe only this
    // run.
    fFinished = false;
    fBarInstalled = false;
    fRunEnded = false;
    for (QLabel* label : StepLabels)
        SetColor(label, kWaiting);
    Memo->clear();
    Timer->start();
}

void TFormUpdater::ButtonCloseClick() {
    // OK only when RunUpdate reached its end; a run stopped at any step closes as Rejected.
    done(fFinished ? QDialog::Accepted : QDialog::Rejected);
}

void TFormUpdater::TimerTimer() {
    Timer->stop();
    // Held for the whole synchronous run, nested event loops included, which is what FormShow
    // checks.
    fRunning = true;
    // A thrown std::exception is turned into the same error line as other failures, so the run
    // still ends and the close button appears.
    try {
        RunUpdate();
    } catch (const std::exception& error) {
        ReportCaughtError(QStringLiteral("Aktualizace: "), error);
        Fail(QString::fromUtf8(error.what()));
    }
    fRunning = false;
    fRunEnded = true;
    // A stopped run must not keep a touch terminal in this window.
    ButtonClose->show();
}

void TFormUpdater::AddLog(const QString& aLine) {
    Memo->appendPlainText(aLine);
    Log(QStringLiteral("Aktualizace: ") + aLine);
}

// Always false, so callers can write return Fail(...) and stop at the failing step.
bool TFormUpdater::Fail(const QString& aWhy) {
    AddLog(kError + aWhy);
    return false;
}

void TFormUpdater::StepDone(int aStep) {
    SetColor(StepLabels[aStep], kDone);
}

bool TFormUpdater::PrepareFolder() {
    // The folder is fixed under the data folder, so every run reuses the same one and first
    // empties it.
    fFolder = GetDataFolder() + QStringLiteral("/install");
    const QFileInfo info(fFolder);
    // A symlink in place of the folder could send packages and installers elsewhere, and an
    // existing non-folder can't hold them; either refuses the run.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return Fail(QStringLiteral("Nelze vytvořit dočasný adresář pro aktualizaci"));
    QDir folder(fFolder);
    if (info.exists()) {
        // Whatever an earlier run left: nothing in it is run unless this run checked it.
        for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot)) {
            // A real subfolder is deleted with its contents; a symlink, even one to a folder, is
            // removed only as a link, so its target is untouched.
            const bool removed = entry.isDir() && !entry.isSymLink()
                                     ? QDir(entry.filePath()).removeRecursively()
                                     : QFile::remove(entry.filePath());
            if (!removed)
                return Fail(QStringLiteral("Nelze smazat ") + entry.filePath());
        }
    } else if (!QDir().mkpath(fFolder)) {
        return Fail(QStringLiteral("Nelze vytvořit dočasný adresář pro aktualizaci"));
    }
    // Applied on every run, also to a folder that already existed with looser rights.
    if (!QFile::setPermissions(fFolder, kPrivateFolder))
        return Fail(QStringLiteral("Nelze vytvořit dočasný adresář pro aktualizaci"));
    return true;
}

void TFormUpdater::RunUpdate() {
    AddLog(QStringLiteral("Start aktualizace..."));
    AddLog(QStringLiteral("Čištění"));
    if (!PrepareFolder())
        return;
    // Nothing is fetched when nothing could be checked or the address is not allowed.
    fPublicKey =
        UpdateSignature::ParsePublicKey(GetLocalSetingText(QStringLiteral("UpdatePublicKey")));
    // An empty parsed key stops the run before any download, since every package is checked
    // against it.
    if (fPublicKey.isEmpty()) {
        Fail(QStringLiteral("Není nastaven veřejný klíč aktualizací (UpdatePublicKey); bez "
                            "ověření podpisu nelze nic instalovat"));
        return;
    }
    const QString server = GetLocalSetingText(QStringLiteral("UpdateServer")).trimmed();
    QUrl base(server);
    // The same check DownloadUpdateFile makes, done here first so that a bad setting is reported
    // with the setting's name.
    if (server.isEmpty() || !IsAllowedUpdateAddress(base)) {
        Fail(QStringLiteral("Adresa serveru aktualizací (UpdateServer) \"%1\" musí začínat "
                            "https:// (http:// jen pro místní adresu)")
                 .arg(server));
        return;
    }

    AddLog(QStringLiteral("Zjišťuji dostupné verze"));
    setWindowTitle(QStringLiteral("Aktualizace na verzi: ") + version);
    QString path = base.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    base.setPath(path + kVersionsPath);
    // Kept as the base that relative package addresses resolve against in InstallPackage.
    fVersionsUrl = base;
    const TDownloadResult answer = DownloadUpdateFile(*fNetwork, fVersionsUrl, kMaxVersionsAnswer);
    if (!answer.Ok) {
        Fail(QStringLiteral("Verze nelze zjistit: ") + answer.Error);
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(answer.Data, &parseError);
    // A well-formed array or scalar gives no parse error, so the message then says it is another
    // type.
    if (!json.isObject()) {
        Fail(QStringLiteral("Odpověď serveru aktualizací není objekt JSON: ") +
             (parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                           : QStringLiteral("jiný typ")));
        return;
    }
    const QJsonObject versions = json.object();
    // Only the JSON string "true" passes; a boolean true has an empty toString() and ends the run
    // here, logged only to the program log, not the window.
    if (versions[u"status"].toString() != u"true") {
        Log(QStringLiteral("Aktualizace: server aktualizací neodpověděl \"status\" \"true\""));
        return;
    }
    const QString serverFile = FileAddress(versions, QStringLiteral("server"));
    const QString barFile = FileAddress(versions, QStringLiteral("bar"));
    // Both addresses are checked before any download, so a missing bar address stops the run
    // before the server package is touched.
    for (const auto& [file, name] : {std::pair{serverFile, u"server"}, {barFile, u"bar"}})
        if (file.isEmpty()) {
            Fail(QStringLiteral("V odpovědi serveru chybí \"data\" → \"versions\" → \"%1\" → "
                                "\"file\"")
                     .arg(name));
            return;
        }
    AddLog(QStringLiteral("Odpověď serveru je v pořádku"));
    StepDone(0);

    const TPackage serverPackage{1,
                                 QStringLiteral("server.zip"),
                                 QStringLiteral("server.run"),
                                 QStringLiteral("Stažení serveru: "),
                                 QStringLiteral("Server byl úspěšně stažen, rozbaluji"),
                                 QStringLiteral("Spouštím instalaci serveru"),
                                 QStringLiteral("Instalace serveru dokončena")};
    const TPackage barPackage{4,
                              QStringLiteral("bar.zip"),
                              QStringLiteral("bar.run"),
                              QStringLiteral("Stažení baru: "),
                              QStringLiteral("Bar byl úspěšně stažen, rozbaluji"),
                              QStringLiteral("Spouštím instalaci baru"),
                              QStringLiteral("Instalace baru dokončena")};
    // Server first: if it fails, the bar package is not fetched and fBarInstalled stays false.
    if (!InstallPackage(serverPackage, serverFile))
        return;
    if (!InstallPackage(barPackage, barFile))
        return;
    fBarInstalled = true;
    AddLog(QStringLiteral("Nyní můžete okno zavřít"));
    fFinished = true;
}

bool TFormUpdater::InstallPackage(const TPackage& aPackage, const QString& aAddress) {
    const QUrl url = fVersionsUrl.resolved(QUrl(aAddress));
    AddLog(aPackage.Download + url.toDisplayString());
    const QDir folder(fFolder);
    const QString zipPath = folder.filePath(aPackage.Zip);
    {
        QFile zip(zipPath);
        // NewOnly refuses a file that already exists, so a leftover or planted file is never
        // appended to or reused.
        if (!zip.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return Fail(QStringLiteral("Nelze zapsat ") + zipPath + u": " + zip.errorString());
        // Narrowed to owner read and write before any downloaded byte is written.
        zip.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const TDownloadResult download = DownloadUpdateFile(*fNetwork, url, kMaxPackage, &zip);
        if (!download.Ok) {
            // A partial download is removed so it can't later pass for a package.
            zip.remove();
            return Fail(QStringLiteral("Balíček nelze stáhnout: ") + download.Error);
        }
    }
    // The signature lies beside the package; the archive is not opened before it matches.
    const QUrl signatureUrl(url.toString(QUrl::FullyEncoded) + QStringLiteral(".sig"),
                            QUrl::StrictMode);
    const TDownloadResult signature = DownloadUpdateFile(*fNetwork, signatureUrl, kMaxSignature);
    QFile zip(zipPath);
    if (!signature.Ok || !zip.open(QIODevice::ReadOnly)) {
        QFile::remove(zipPath);
        return Fail(QStringLiteral("Podpis balíčku nelze stáhnout: ") +
                    (signature.Ok ? zip.errorString() : signature.Error));
    }
    // The whole package, up to 512 MiB, is read into memory for the check.
    const bool signedByKey = UpdateSignature::Verify(zip.readAll(), signature.Data, fPublicKey);
    zip.close();
    if (!signedByKey) {
        QFile::remove(zipPath);
        return Fail(QStringLiteral("Podpis balíčku %1 nesouhlasí s veřejným klíčem aktualizací, "
                                   "balíček nebude použit")
                        .arg(aPackage.Zip));
    }
    StepDone(aPackage.FirstStep);
    AddLog(aPackage.Downloaded);

    QStringList written;
    // written receives every path SafeUnzip created, also when it stops part way, so cleanUp can
    // remove them; folders it made stay.
    const QString unpacked = SafeUnzip(zipPath, fFolder, TUnzipLimits{}, &written);
    const auto cleanUp = [&] {
        QFile::remove(zipPath);
        for (const QString& file : written)
            QFile::remove(file);
    };
    if (!unpacked.isEmpty()) {
        cleanUp();
        return Fail(QStringLiteral("Balíček nelze rozbalit: ") + unpacked);
    }
    const QString installer = folder.filePath(aPackage.Installer);
    const QFileInfo installerInfo(installer);
    // Must be a regular file and not a symlink, judged by what the name resolves to now.
    if (!installerInfo.isFile() || installerInfo.isSymLink()) {
        cleanUp();
        return Fail(QStringLiteral("Balíček neobsahuje instalátor ") + aPackage.Installer);
    }
    StepDone(aPackage.FirstStep + 1);
    AddLog(aPackage.Starting);
    // Checked above; an archive made elsewhere may lack the execute bit.
    QFile::setPermissions(installer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The files are removed whatever the installer's outcome, so the next package unpacks into a
    // folder free of these names, which SafeUnzip requires.
    const bool installed = RunInstaller(installer);
    cleanUp();
    if (!installed)
        return false;
    AddLog(aPackage.Installed);
    StepDone(aPackage.FirstStep + 2);
    return true;
}

// Runs the installer with stdin on the null device and stdout and stderr merged, waiting in a
// nested event loop so each complete output line reaches the log while it runs.
bool TFormUpdater::RunInstaller(const QString& aPath) {
    QProcess process;
    process.setProgram(aPath);
    process.setArguments(kInstallerArguments);
    process.setWorkingDirectory(fFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    QByteArray pending;
    // Logs whole lines and keeps a partial one for later: pending "a\nb" logs "a" and keeps "b";
    // the final call with aAll also logs what is left.
    const auto flush = [&](bool aAll) {
        pending += process.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            AddLog(QString::fromUtf8(pending.left(end)).trimmed());
            pending.remove(0, end + 1);
        }
        if (aAll && !pending.trimmed().isEmpty())
            AddLog(QString::fromUtf8(pending).trimmed());
    };
    connect(&process, &QProcess::readyRead, this, [&] { flush(false); });
    QEventLoop loop;
    bool ended = false;
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    connect(&process, &QProcess::finished, &loop, end);
    // Only FailedToStart ends the wait here; other errors, such as a crash, are followed by
    // finished.
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError aError) {
        if (aError == QProcess::FailedToStart)
            end();
    });
    // FailedToStart can be emitted inside start() itself; ended records that, because quit()
    // called before exec() would not stop the loop.
    process.start();
    if (!ended)
        loop.exec();
    flush(true);
    // Drops the readyRead handler before the process and the captured locals go out of scope.
    process.disconnect(this);
    if (process.error() == QProcess::FailedToStart)
        return Fail(QStringLiteral("Instalátor nelze spustit: ") + process.errorString());
    // A crash or a nonzero exit code fails the step, with the code in the message.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Fail(QStringLiteral("Instalátor skončil s chybou (kód %1)").arg(process.exitCode()));
    return true;
}
