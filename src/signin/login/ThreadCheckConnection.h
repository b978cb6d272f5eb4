#pragma once

#include "core/WorkerThread.h"

#include <QString>
#include <mutex>

class TFormUsersLoginLarge;

// The sign-in window's search for the Server application. A till that belongs to a server
// (its identity saved) only waits for that server at the saved address; otherwise, or when
// the user asks, the network is searched and, of several servers, the user picks one. Every
// change of the window runs on the user-interface thread while the search waits.
class TThreadCheckConnection : public TWorkerThread {
public:
    explicit TThreadCheckConnection(TFormUsersLoginLarge& aForm);
    ~TThreadCheckConnection() override;

    QString Status() const;
    bool ShowSetConnection() const;

protected:
    void Execute() override;

private:
    void SetStatus(const QString& aStatus, bool aShowSetConnection);
    void WaitForOwnServer(const QString& aSaved, int aPort);
    void Search(const QString& aSaved, int aPort, bool aChooseAlways);
    // Sleeps, in steps that notice a stop; false when stopped.
    bool Pause(int aMs);
    void Found(const QString& aServer, int aPort);
    void NotFound(bool aStopped);
    // Runs the window's part unless the search has been asked to stop meanwhile.
    void OnForm(const std::function<void()>& aWork);

    TFormUsersLoginLarge& fForm;
    mutable std::mutex fLock;
    QString fStatus;
    bool fShowSetConnection = false;
};
