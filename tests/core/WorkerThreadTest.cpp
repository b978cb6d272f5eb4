#include "core/WorkerThread.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs a test's work on the thread.
class TestThread : public TWorkerThread {
public:
    explicit TestThread(std::function<void(TestThread&)> aWork) : fWork(std::move(aWork)) {}
    ~TestThread() override { StopAndWait(); }

    using TWorkerThread::aCursorAppStart;
    using TWorkerThread::aCursorDefault;
    using TWorkerThread::aSetError;
    using TWorkerThread::aShowMessage;
    using TWorkerThread::Synchronize;

protected:
    void run() override { fWork(*this); }

private:
    std::function<void(TestThread&)> fWork;
};

// Serves the user-interface thread's events until the thread ends.
void RunToEnd(TWorkerThread& aThread) {
    QEventLoop loop;
    QObject::connect(&aThread, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    aThread.Start();
    loop.exec();
    ASSERT_TRUE(aThread.isFinished());
}

} // namespace

TEST(WorkerThread, StartsInTheRunningStateWithIdlePriority) {
    QThread::Priority priority = QThread::InheritPriority;
    TestThread thread([&](TestThread& aSelf) { priority = aSelf.priority(); });
    EXPECT_TRUE(thread.Running());
    EXPECT_FALSE(thread.Error());
    EXPECT_FALSE(thread.Restarted());
    EXPECT_FALSE(thread.TerminatedRunning());
    RunToEnd(thread);
    EXPECT_EQ(priority, QThread::IdlePriority);
    thread.Restart();
    thread.TerminateRunning();
    EXPECT_TRUE(thread.Restarted());
    EXPECT_TRUE(thread.TerminatedRunning());
}

TEST(WorkerThread, SynchronisedCallsRunOnTheUserInterfaceThreadAndAreAwaited) {
    ScopedWorkDir dir; // the shown message is logged
    MessageRecorder messages;
    std::vector<TAppCursor> cursors;
    std::vector<bool> onMainThread;
    TWorkerThread::SetCursorHandler([&](TAppCursor aCursor) {
        cursors.push_back(aCursor);
        onMainThread.push_back(QThread::currentThread() == qApp->thread());
    });
    bool seenAfterCall = false;
    TestThread thread([&](TestThread& aSelf) {
        aSelf.aCursorAppStart();
        int value = 0;
        aSelf.Synchronize([&] { value = 42; });
        seenAfterCall = value == 42;
        aSelf.SetMessage(u"Server nebyl nalezen!"_qs);
        aSelf.aShowMessage();
        aSelf.aSetError(u"Serverová aplikace nebyla v lokální síti nalezena"_qs);
        aSelf.aCursorDefault();
    });
    RunToEnd(thread);
    TWorkerThread::SetCursorHandler({});

    EXPECT_TRUE(seenAfterCall);
    EXPECT_EQ(cursors, (std::vector<TAppCursor>{TAppCursor::AppStart, TAppCursor::Default}));
    EXPECT_EQ(onMainThread, (std::vector<bool>{true, true}));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, MessageKind::Information);
    EXPECT_EQ(messages.messages[0].second, u"Server nebyl nalezen!"_qs);
    EXPECT_TRUE(thread.Error());
    EXPECT_EQ(thread.ErrorMessage(), u"Serverová aplikace nebyla v lokální síti nalezena"_qs);
}

TEST(WorkerThread, AnEmptyMessageShowsNothing) {
    MessageRecorder messages;
    TestThread thread([](TestThread& aSelf) { aSelf.aShowMessage(); });
    RunToEnd(thread);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(WorkerThread, FreeingTheThreadWhileItWaitsForTheScreenDoesNotHang) {
    std::atomic<bool> calling = false;
    bool served = false;
    auto thread = std::make_unique<TestThread>([&](TestThread& aSelf) {
        calling = true;
        aSelf.Synchronize([&] { served = true; });
        while (!aSelf.TerminatedRunning())
            QThread::msleep(1);
    });
    thread->Start();
    while (!calling)
        QThread::msleep(1);
    thread.reset();
    EXPECT_TRUE(served);
}
