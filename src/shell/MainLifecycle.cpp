/*
 * Runs the main window from start to close: StartApplication arms a one-shot 200 ms timer whose
 * handler shows the modal sign-in and, once it is accepted, enters the working state. Two
 * repeating timers, a 1 s synchronisation check and a 10 s broadcast-socket check, run from
 * construction. Logout tears down the user's state and calls StartApplication again. The window's
 * parts are reached only through TFormMain, and every external action goes through the optional
 * callbacks in TMainServices, each checked before use.
 */
#include "shell/MainLifecycle.h"

#include "api/bill/DeskOperations.h"
#include "backoffice/Timeline.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Errors.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/Version.h"
#include "prints/report/PrinterList.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/map/FrameMap.h"
#include "shell/FormMain.h"
#include "shell/MainUnsent.h"

#include <QDialog>
#include <QMouseEvent>

namespace {

constexpr int kStartInterval = 200;
constexpr int kSynchronizeInterval = 1000;
constexpr int kBroadcastCheckInterval = 10000;

} // namespace

TMainLifecycle::TMainLifecycle(TFormMain& aForm, TMainServices aServices)
    : QObject(&aForm), fForm(aForm), fServices(std::move(aServices)) {
    TimerStart.setObjectName(QStringLiteral("TimerStart"));
    TimerStart.setInterval(kStartInterval);
    TimerCheckSynchronize.setObjectName(QStringLiteral("TimerCheckSynchronize"));
    TimerCheckSynchronize.setInterval(kSynchronizeInterval);
    TimerBroadcastActivityCHeck.setObjectName(QStringLiteral("TimerBroadcastActivityCHeck"));
    TimerBroadcastActivityCHeck.setInterval(kBroadcastCheckInterval);
    connect(&TimerStart, &QTimer::timeout, this, &TMainLifecycle::TimerStartTimer);
    connect(&TimerCheckSynchronize, &QTimer::timeout, this,
            &TMainLifecycle::TimerCheckSynchronizeTimer);
    connect(&TimerBroadcastActivityCHeck, &QTimer::timeout, this,
            &TMainLifecycle::TimerBroadcastActivityCHeckTimer);
    // Only these two start here; TimerStart waits for StartApplication.
    TimerCheckSynchronize.start();
    TimerBroadcastActivityCHeck.start();
    // Found by object name; if no child is named "Image3", the icon takes no clicks.
    if (auto* userIcon = aForm.findChild<QWidget*>(QStringLiteral("Image3"))) {
        userIcon->setCursor(Qt::PointingHandCursor);
        userIcon->installEventFilter(this);
    }
}

bool TMainLifecycle::eventFilter(QObject* aWatched, QEvent* aEvent) {
    // Consumed so the icon does nothing else on a left click.
    if (aEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton) {
        Image3Click();
        return true;
    }
    return QObject::eventFilter(aWatched, aEvent);
}

void TMainLifecycle::StartApplication() {
    // Lets the next FormActivate restart the synchronisation timer once.
    fOnlyOne = true;
    fForm.ResetDeskState();
    CreateScale();
    Log(QStringLiteral("Startuji aplikaci, ver. ") + GetVersion());
    fForm.setWindowTitle(QStringLiteral("Tavernica Bar v") + FileVersionSimple());
    fForm.ClearStatus();
    RefreshLogedUser();
    // The sign-in runs from the event loop after this returns, not inside it.
    TimerStart.start();
    Log(QStringLiteral("Vyčištění formulářů"));
    fForm.ClearScreens();
    fForm.GetTimeline().Init();
}

void TMainLifecycle::CreateScale() {
    // Any earlier scale is dropped first, so a failed creation leaves none.
    fForm.SetDymoScale(nullptr);
    if (!fServices.CreateScale)
        return;
    try {
        fForm.SetDymoScale(fServices.CreateScale());
    } catch (const std::exception&) {
        // Only std::exception is caught here; the program goes on with a null scale.
        MessageBox::Information(
            &fForm, QStringLiteral("Zařízení pro vážení nebylo nalezeno. Program bude pokračovat "
                                   "bez váhy."));
    }
}

void TMainLifecycle::TimerStartTimer() {
    // Stopped first, so the sign-in is shown once per StartApplication.
    TimerStart.stop();
    GetUser().ClearData();
    // Without a SignIn callback the result counts as rejected and the window closes.
    const int result = fServices.SignIn ? fServices.SignIn(&fForm) : QDialog::Rejected;
    if (result != QDialog::Accepted) {
        fForm.close();
        return;
    }
    try {
        EnterWorkingState();
    } catch (const std::exception& e) {
        // A failure while entering the working state is only logged, and the broadcast session
        // below is still checked.
        Log(QString::fromUtf8(e.what()));
    }
    if (fServices.BroadcastActive && !fServices.BroadcastActive() && fServices.OpenBroadcastSession)
        fServices.OpenBroadcastSession();
}

void TMainLifecycle::ShowSignedInStatus() {
    const QString address = fServices.ServerAddress ? fServices.ServerAddress() : QString();
    // Missing callbacks show an empty address and port 0.
    const int port = fServices.ServerPort ? fServices.ServerPort() : 0;
    fForm.SetStatusBar(QStringLiteral("Připojeno k \"") + address + u':' + QString::number(port) +
                       QStringLiteral("\", přihlášen uživatel \"") + GetUser().Name.str() + u'"');
}

void TMainLifecycle::EnterWorkingState() {
    ShowSignedInStatus();
    fForm.Unsent().Open();
    fForm.GetTimeline().Add(QStringLiteral("Přihlášení uživatele"));
    fForm.PrepareOrderFrame();
    fForm.Desk().SetStartupDesk();
    if (GetLocalSeting(QStringLiteral("EnableMap"), false))
        fForm.RepaintMap(false);
    SelectBillsPrinter();
    fForm.PrepareWorkingScreens();
    // Runs last, after the journal is open and the screens are prepared.
    fForm.Unsent().TellAtSignIn();
}

void TMainLifecycle::FormActivate() {
    if (!fOnlyOne)
        return;
    TimerCheckSynchronize.start();
    fOnlyOne = false;
}

void TMainLifecycle::TimerCheckSynchronizeTimer() {
    // With no user the timer keeps running and this check repeats every second.
    if (!GetUser().Exists)
        return;
    // Stopped while the work runs, so a slow download does not stack further ticks; restarted at
    // the end.
    TimerCheckSynchronize.stop();
    if (fServices.LastActivity) {
        const TDateTime last = fServices.LastActivity();
        fForm.ShowActivity(RegionalDateTimeText(last), TimeToISOStr(Clock::Now() - last));
    }
    if (fServices.IsToLongInactivity && fServices.IsToLongInactivity()) {
        if (fServices.DownloadStaleCaches)
            fServices.DownloadStaleCaches();
        if (GetLocalSeting(QStringLiteral("EnableMap"), false))
            fForm.Map().FetchOpenedDesks();
        SendTimeline();
        if (fServices.ClearInactivity)
            fServices.ClearInactivity();
    }
    if (fRefreshPending) {
        try {
            fForm.RefreshMap();
        } catch (const std::exception& e) {
            SaveErrorLog(QString::fromUtf8(e.what()));
        }
    }
    // Cleared even when the map refresh threw, so a failing refresh is not retried each tick.
    fRefreshPending = false;
    TimerCheckSynchronize.start();
}

void TMainLifecycle::SendTimeline() {
    TTimeline& timeline = fForm.GetTimeline();
    if (timeline.IsEmpty() || !fServices.SendTimeline)
        return;
    // Cleared only when the send reports success; otherwise the entries wait for the next send.
    if (fServices.SendTimeline(timeline.ToJson()))
        timeline.Clear();
}

void TMainLifecycle::TimerBroadcastActivityCHeckTimer() {
    if (fServices.BroadcastSocketActive && !fServices.BroadcastSocketActive() &&
        fServices.OpenBroadcastSession)
        fServices.OpenBroadcastSession();
}

void TMainLifecycle::Logout() {
    // No window of the manager's stays for the next user.
    fForm.CloseBackOffice();
    // An unchanged bill leaves its table as it is.
    if (fForm.BillChanged())
        fForm.CloseOpenDesk();
    fForm.GetTimeline().Add(QStringLiteral("Uživatel odhlášen"));
    GetUser().ClearData();
    if (fServices.RestartSignIn)
        fServices.RestartSignIn();
    fForm.ClearProductCategory();
    // Shows the sign-in again through TimerStart.
    StartApplication();
}

void TMainLifecycle::Image3Click() {
    // The open table is closed before any chip sign-in.
    fForm.Keypad().ButtonCloseTable->click();
    if (!fServices.ChipSignIn)
        return;
    const int before = GetUser().ID;
    fServices.ChipSignIn(&fForm);
    // Back-office windows go only when the user ID changed; the status and rights refresh in every
    // case.
    if (GetUser().ID != before)
        fForm.CloseBackOffice();
    // A chip may have signed in another user: rights and name follow at once.
    ShowSignedInStatus();
    fForm.RefreshAccess();
}

void TMainLifecycle::FormClose() {
    // Added before the send, so the closing entry is included.
    fForm.GetTimeline().Add(QStringLiteral("Aplikace byla ukončena"));
    SendTimeline();
    fForm.CloseOpenDesk();
    if (fServices.CloseRequestSocket)
        fServices.CloseRequestSocket();
}
