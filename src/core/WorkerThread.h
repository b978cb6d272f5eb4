#pragma once

#include <QMutex>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>

// The screen cursors a worker thread asks for.
enum class TAppCursor { Default, AppStart };

// The base of the program's worker threads. The work runs off the user-interface
// thread and reaches the screen only through calls that run there while the thread
// waits (Synchronize and the message and cursor calls built on it).
class TWorkerThread : public QThread {
    Q_OBJECT

public:
    explicit TWorkerThread(QObject* aParent = nullptr);
    ~TWorkerThread() override;

    // Starts the work with idle priority (a derived constructor is complete by then).
    void Start();
    // Asks the work to stop and waits for it, serving its synchronised calls meanwhile.
    // A derived class whose work uses its own members calls it in its destructor.
    void StopAndWait();

    bool Error() const { return fError; }
    QString ErrorMessage() const;
    QString Message() const;
    void SetMessage(const QString& aMessage);
    bool Running() const { return fRunning; }
    void SetRunning(bool aValue) { fRunning = aValue; }
    bool Restarted() const { return fRestarted; }
    bool TerminatedRunning() const { return fTerminatedRunning; }

    virtual void TerminateRunning();
    void Restart();

    // How the screen changes its cursor; the UI layer installs it.
    static void SetCursorHandler(std::function<void(TAppCursor)> aHandler);

protected:
    void aSetError(const QString& aText);
    // Shows Message as an information box on the user-interface thread and waits for it.
    void aShowMessage();
    void aCursorAppStart();
    void aCursorDefault();
    // Runs the call on the user-interface thread and waits until it is done.
    void Synchronize(const std::function<void()>& aCall);

private:
    mutable QMutex fTexts;
    QString fErrorMessage;
    QString fMessage;
    std::atomic<bool> fError = false;
    std::atomic<bool> fRunning = true;
    std::atomic<bool> fRestarted = false;
    std::atomic<bool> fTerminatedRunning = false;
};
