#include "core/WorkerThread.h"

#include "core/SupportLibrary.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace {

std::function<void(TAppCursor)>& cursorHandler() {
    static std::function<void(TAppCursor)> handler;
    return handler;
}

bool OnUserInterfaceThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

TWorkerThread::TWorkerThread(QObject* aParent) : QThread(aParent) {}

TWorkerThread::~TWorkerThread() {
    StopAndWait();
}

void TWorkerThread::Start() {
    start(QThread::IdlePriority);
}

void TWorkerThread::StopAndWait() {
    TerminateRunning();
    requestInterruption();
    if (!OnUserInterfaceThread()) {
        wait();
        return;
    }
    // The work may be waiting for a synchronised call of this very thread.
    while (!wait(10))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

QString TWorkerThread::ErrorMessage() const {
    QMutexLocker lock(&fTexts);
    return fErrorMessage;
}

QString TWorkerThread::Message() const {
    QMutexLocker lock(&fTexts);
    return fMessage;
}

void TWorkerThread::SetMessage(const QString& aMessage) {
    QMutexLocker lock(&fTexts);
    fMessage = aMessage;
}

void TWorkerThread::TerminateRunning() {
    fTerminatedRunning = true;
}

void TWorkerThread::Restart() {
    fRestarted = true;
}

void TWorkerThread::SetCursorHandler(std::function<void(TAppCursor)> aHandler) {
    cursorHandler() = std::move(aHandler);
}

void TWorkerThread::aSetError(const QString& aText) {
    {
        QMutexLocker lock(&fTexts);
        fErrorMessage = aText;
    }
    fError = true;
}

void TWorkerThread::aShowMessage() {
    const QString message = Message();
    if (!message.isEmpty())
        Synchronize([&message] { Zprava(message); });
}

void TWorkerThread::aCursorAppStart() {
    Synchronize([] {
        if (cursorHandler())
            cursorHandler()(TAppCursor::AppStart);
    });
}

void TWorkerThread::aCursorDefault() {
    Synchronize([] {
        if (cursorHandler())
            cursorHandler()(TAppCursor::Default);
    });
}

void TWorkerThread::Synchronize(const std::function<void()>& aCall) {
    if (OnUserInterfaceThread())
        aCall();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), aCall,
                                  Qt::BlockingQueuedConnection);
}
