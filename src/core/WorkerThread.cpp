/*
 * Base of the background threads: run wraps Execute, records an escaping std::exception as the
 * error and clears Running. Synchronize queues the work on the application thread and waits on a
 * shared call object. The object's state lets a stopping worker abandon work that has not yet
 * begun. Error and message text are guarded by one mutex.
 */
#include "core/WorkerThread.h"

#include "core/Errors.h"
#include "core/SupportLibrary.h"

#include <QCoreApplication>
#include <condition_variable>
#include <memory>

namespace {

std::function<void(TAppCursor)>& CursorHandler() {
    static std::function<void(TAppCursor)> instance;
    return instance;
}

// One piece of work handed to the user-interface thread. The worker may give up waiting
// for it only while it has not begun.
class TSynchronizedCall {
public:
    explicit TSynchronizedCall(std::function<void()> aWork) : fWork(std::move(aWork)) {}

    void RunUnlessDropped() {
        {
            // The check and the switch to Running share WaitUnless's lock, so a call is either run
            // or dropped, never both.
            std::lock_guard lock(fLock);
            if (fState == State::Dropped)
                return;
            fState = State::Running;
        }
        fWork();
        std::lock_guard lock(fLock);
        fState = State::Done;
        fChanged.notify_all();
    }

    bool WaitUnless(const std::atomic_bool& aStop) {
        constexpr auto kStopCheck = std::chrono::milliseconds(20);
        std::unique_lock lock(fLock);
        while (fState != State::Done) {
            // Only a Pending call may be dropped; once it is Running, the worker waits for Done
            // even when asked to stop.
            if (fState == State::Pending && aStop) {
                fState = State::Dropped;
                return false;
            }
            // The stop flag does not signal this condition variable, so the wait wakes every 20 ms
            // to check it.
            fChanged.wait_for(lock, kStopCheck);
        }
        return true;
    }

private:
    enum class State { Pending, Running, Done, Dropped };

    std::function<void()> fWork;
    std::mutex fLock;
    std::condition_variable fChanged;
    State fState = State::Pending;
};

} // namespace

TWorkerThread::TWorkerThread() = default;

TWorkerThread::~TWorkerThread() {
    StopAndWait();
}

void TWorkerThread::StopAndWait() {
    TerminateRunning();
    wait();
}

void TWorkerThread::Start(QThread::Priority aPriority) {
    start(aPriority);
}

bool TWorkerThread::Error() const {
    std::lock_guard lock(fLock);
    return fError;
}

QString TWorkerThread::ErrorMessage() const {
    std::lock_guard lock(fLock);
    return fErrorMessage;
}

void TWorkerThread::TerminateRunning() {
    fTerminatedRunning = true;
    requestInterruption();
}

void TWorkerThread::SetMessage(const QString& aMessage) {
    std::lock_guard lock(fLock);
    fMessage = aMessage;
}

void TWorkerThread::SetCursorHandler(std::function<void(TAppCursor)> aHandler) {
    CursorHandler() = std::move(aHandler);
}

bool TWorkerThread::Synchronize(std::function<void()> aWork) {
    QCoreApplication* application = QCoreApplication::instance();
    // With no application, or when already on its thread, the work runs directly, because queuing
    // it there and then waiting would never return.
    if (!application || QThread::currentThread() == application->thread()) {
        aWork();
        return true;
    }
    // Shared ownership keeps the call alive for the queued lambda after a worker that dropped it
    // has returned.
    auto call = std::make_shared<TSynchronizedCall>(std::move(aWork));
    QMetaObject::invokeMethod(application, [call] { call->RunUnlessDropped(); });
    return call->WaitUnless(fTerminatedRunning);
}

void TWorkerThread::aSetError(const QString& aText) {
    std::lock_guard lock(fLock);
    fError = true;
    fErrorMessage = aText;
}

void TWorkerThread::aShowMessage() {
    QString message;
    {
        std::lock_guard lock(fLock);
        // The message is copied out under the lock, so the box, which may wait long, runs without
        // holding the lock.
        message = fMessage;
    }
    if (!message.isEmpty())
        Synchronize([message] { Zprava(message); });
}

void TWorkerThread::aCursorAppStart() {
    Synchronize([] {
        if (CursorHandler())
            CursorHandler()(TAppCursor::AppStart);
    });
}

void TWorkerThread::aCursorDefault() {
    Synchronize([] {
        if (CursorHandler())
            CursorHandler()(TAppCursor::Default);
    });
}

void TWorkerThread::run() {
    try {
        Execute();
    } catch (const std::exception& error) {
        aSetError(::ErrorMessage(error));
    }
    // Cleared whether Execute returned or threw.
    fRunning = false;
}
