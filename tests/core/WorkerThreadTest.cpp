/*
 * Exercises TWorkerThread through a subclass whose Execute runs a test-supplied body. Synchronize
 * hands a function to the application thread and blocks the worker until it has run, a stop
 * request drops such work before it starts, and cursor changes, messages and a thrown error are
 * reported back. Synchronized work runs only while the application thread processes events, so the
 * tests pump events until the worker finishes.
 */
#include "core/WorkerThread.h"

#include "TestSupport.h"
#include "core/Errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pumps events in 10 ms slices; the 10 second cap makes a stuck worker fail the checks that follow
// instead of hanging the run.
void ProcessEventsUntil(const std::function<bool()>& aDone) {
    QElapsedTimer clock;
    clock.start();
    while (!aDone() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class RecordingThread : public TWorkerThread {
public:
    ~RecordingThread() override { StopAndWait(); }
    std::function<void(RecordingThread&)> body;
    using TWorkerThread::aCursorAppStart;
    using TWorkerThread::aCursorDefault;
    using TWorkerThread::aSetError;
    using TWorkerThread::aShowMessage;
    using TWorkerThread::Synchronize;

protected:
    // body must be set before Start, because Execute calls it on the worker thread.
    void Execute() override { body(*this); }
};

TEST(WorkerThread, SynchronizedWorkRunsOnTheApplicationThreadAndIsWaitedFor) {
    RecordingThread thread;
    QThread* ranOn = nullptr;
    bool sawResult = false;
    thread.body = [&](RecordingThread& self) {
        int value = 0;
        self.Synchronize([&] {
            ranOn = QThread::currentThread();
            value = 42;
        });
        // value lives on the worker's stack but is written on the application thread, so seeing 42
        // here shows Synchronize returned only after the function ran.
        sawResult = value == 42;
    };
    thread.Start();
    ProcessEventsUntil([&] { return thread.isFinished(); });
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(sawResult);
    EXPECT_FALSE(thread.Running());
}

TEST(WorkerThread, AStopRequestDropsWorkNotYetBegun) {
    RecordingThread thread;
    std::atomic_bool synchronized{true};
    bool ran = false;
    thread.body = [&](RecordingThread& self) {
        synchronized = self.Synchronize([&] { ran = true; });
    };
    thread.Start();
    // The application thread never processes events here, as when it is busy closing.
    thread.TerminateRunning();
    ASSERT_TRUE(thread.wait(5000));
    // Events are processed only after the worker has ended, so a queued call would run now; ran
    // staying false shows it was dropped, not just delayed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(synchronized);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(thread.TerminatedRunning());
}

TEST(WorkerThread, MessagesCursorAndErrors) {
    ScopedWorkDir workDir; // the message is logged too
    MessageRecorder messages;
    std::vector<TAppCursor> cursor;
    TWorkerThread::SetCursorHandler([&](TAppCursor aCursor) { cursor.push_back(aCursor); });
    // Declared after cursor and before thread, so at scope end the thread goes first and the
    // static hook is cleared before the vector it captures is destroyed.
    const ScopedReset removeHook([] { TWorkerThread::SetCursorHandler({}); });
    RecordingThread thread;
    thread.body = [](RecordingThread& self) {
        self.aCursorAppStart();
        self.aShowMessage(); // no message: no box
        self.SetMessage(u"Hotovo"_s);
        self.aShowMessage();
        self.aCursorDefault();
        throw TavernicaError(u"Spojení selhalo"_s);
    };
    thread.Start();
    ProcessEventsUntil([&] { return thread.isFinished(); });

    EXPECT_EQ(cursor, (std::vector<TAppCursor>{TAppCursor::AppStart, TAppCursor::Default}));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, MessageKind::Information);
    EXPECT_EQ(messages.messages[0].second, u"Hotovo"_s);
    EXPECT_TRUE(thread.Error());
    EXPECT_EQ(thread.ErrorMessage(), u"Spojení selhalo"_s);
}

} // namespace
