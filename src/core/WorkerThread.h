#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>

// The screen cursors a worker thread asks for.
enum class TAppCursor { Default, AppStart };

// Base of the program's background threads. A thread does its work in Execute and reaches
// the user interface only through Synchronize (and the message and cursor helpers built on
// it), which runs the work on the user-interface thread and waits for it.
class TWorkerThread : public QThread {
public:
    TWorkerThread();
    ~TWorkerThread() override;

    // Starts Execute on the new thread, with idle priority unless told otherwise.
    void Start(QThread::Priority aPriority = QThread::IdlePriority);
    // Asks the thread to stop and waits for it. A derived class whose Execute uses its own
    // members calls it in its destructor.
    void StopAndWait();

    bool Error() const;
    QString ErrorMessage() const;
    bool Running() const { return fRunning; }
    bool Restarted() const { return fRestarted; }
    bool TerminatedRunning() const { return fTerminatedRunning; }

    // Asks the thread to stop; Execute checks TerminatedRunning.
    void TerminateRunning();
    void Restart() { fRestarted = true; }

    // Text shown to the user by aShowMessage.
    void SetMessage(const QString& aMessage);

    // How the screen changes its cursor; the UI layer installs it (the model cannot reach
    // the screen's cursor itself).
    static void SetCursorHandler(std::function<void(TAppCursor)> aHandler);

protected:
    // An error escaping it is recorded with aSetError.
    virtual void Execute() = 0;

    // Runs aWork on the user-interface thread and waits until it has run. When the thread
    // is asked to stop before the work has begun, the work is dropped and the result is
    // false; work already under way is always waited for.
    bool Synchronize(std::function<void()> aWork);

    void aSetError(const QString& aText);
    // An information box with the message when there is one, and waits for it.
    void aShowMessage();
    void aCursorAppStart();
    void aCursorDefault();

private:
    void run() final;

    mutable std::mutex fLock;
    bool fError = false;
    QString fErrorMessage;
    QString fMessage;
    std::atomic_bool fRunning{true};
    std::atomic_bool fRestarted{false};
    std::atomic_bool fTerminatedRunning{false};
};
