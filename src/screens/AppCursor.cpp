/*
 * Maps a worker thread's cursor request onto Qt's application-wide override cursor. An override is
 * pushed only when none is set, reshaped when one exists, and popped once for Default, so repeated
 * busy requests do not stack.
 */
#include "screens/AppCursor.h"

#include "core/WorkerThread.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

void SetAppCursor(TAppCursor aCursor) {
    const QCursor* current = QGuiApplication::overrideCursor();
    if (aCursor == TAppCursor::Default) {
        if (current)
            QGuiApplication::restoreOverrideCursor();
    } else if (!current) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    } else if (current->shape() != Qt::BusyCursor) {
        QGuiApplication::changeOverrideCursor(Qt::BusyCursor);
    }
}

} // namespace

void BindAppCursor() {
    TWorkerThread::SetCursorHandler(SetAppCursor);
}
