#pragma once

#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <array>

class QLabel;
class QNetworkAccessManager;
class QPlainTextEdit;
class QTimer;
class QWidget;
class TRestActionButton;

// The updater: asks the update service which packages are current, then downloads, checks
// the signature of, unpacks and installs the server's package and this program's package,
// one step after the other. Each step's label turns green when it succeeds and each adds
// its line to the log box; a failed step ends the run there, with its reason in the log.
// The run starts once, a second after the window shows; "Zavřít" appears when the run has
// ended and is the window's only way out (its result is OK only after a complete run).
class TFormUpdater : public QDialog {
    Q_OBJECT
public:
    explicit TFormUpdater(QWidget* aParent = nullptr);
    ~TFormUpdater() override;

    // The announced version; set before showing. Empty: the window closes at once.
    QString version;

    void FormShow();
    void ButtonCloseClick();
    // Escape: ignored while a run goes on.
    void reject() override;
    // This program's own package was installed in the last run: it must start again.
    bool BarInstalled() const { return fBarInstalled; }
    // A run started and ended (completed or stopped at a step).
    bool RunEnded() const { return fRunEnded; }

    // What every installer is started with.
    static const QStringList kInstallerArguments;
    static constexpr int kStepCount = 7;

    QWidget* PanelLeft;
    std::array<QLabel*, kStepCount> StepLabels;
    TRestActionButton* ButtonClose;
    QPlainTextEdit* Memo;
    QTimer* Timer;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    struct TPackage;

    void TimerTimer();
    void RunUpdate();
    bool PrepareFolder();
    bool InstallPackage(const TPackage& aPackage, const QString& aAddress);
    bool RunInstaller(const QString& aPath);
    void AddLog(const QString& aLine);
    bool Fail(const QString& aWhy);
    void StepDone(int aStep);
    void LayoutPanels();

    QNetworkAccessManager* fNetwork;
    QString fFolder;
    QUrl fVersionsUrl;
    QByteArray fPublicKey;
    bool fRunning = false;
    bool fFinished = false;
    bool fBarInstalled = false;
    bool fRunEnded = false;
};
