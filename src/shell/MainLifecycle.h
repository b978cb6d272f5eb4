#pragma once

#include "shell/MainServices.h"

#include <QObject>
#include <QTimer>

class TFormMain;

// The main window's cycle: the start sequence, the modal sign-in, the working state
// with its two background timers, logout and closing.
class TMainLifecycle : public QObject {
    Q_OBJECT
public:
    TMainLifecycle(TFormMain& aForm, TMainServices aServices);

    void StartApplication();
    void TimerStartTimer();
    void FormActivate();
    void TimerCheckSynchronizeTimer();
    void TimerBroadcastActivityCHeckTimer();
    void Logout();
    void FormClose();
    // The signed-in user's icon: the open table is closed, then a chip may switch the user.
    void Image3Click();

    bool RefreshPending() const { return fRefreshPending; }
    void SetRefreshPending(bool aValue) { fRefreshPending = aValue; }
    bool OnlyOne() const { return fOnlyOne; }

    QTimer TimerStart;
    QTimer TimerCheckSynchronize;
    QTimer TimerBroadcastActivityCHeck;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void CreateScale();
    void EnterWorkingState();
    void ShowSignedInStatus();
    void SendTimeline();

    TFormMain& fForm;
    TMainServices fServices;
    bool fOnlyOne = false;
    bool fRefreshPending = false;
};
