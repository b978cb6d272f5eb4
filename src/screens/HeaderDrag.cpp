/*
 * Lets the user drag a window by its header: a press records the window's offset from the pointer,
 * and each move with the left button held keeps that offset.
 */
#include "screens/HeaderDrag.h"

#include <QMouseEvent>
#include <QWidget>

THeaderDrag::THeaderDrag(QWidget& aHeader) : QObject(&aHeader), fHeader(aHeader) {
    aHeader.installEventFilter(this);
}

bool THeaderDrag::eventFilter(QObject* aWatched, QEvent* aEvent) {
    QWidget* window = fHeader.window();
    if (aEvent->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(aEvent);
        // For example, a press at global (500,300) on a window framed at (400,250) stores
        // (100,50).
        fDragStart = press->globalPosition().toPoint() - window->frameGeometry().topLeft();
    } else if (aEvent->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(aEvent);
        if (move->buttons() & Qt::LeftButton)
            window->move(move->globalPosition().toPoint() - fDragStart);
    }
    // The event always goes on, so the header still sees its own presses.
    return QObject::eventFilter(aWatched, aEvent);
}
