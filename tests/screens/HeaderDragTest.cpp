/*
 * Checks that a THeaderDrag attached to a header moves the header's frameless window by the
 * pointer's travel while the button is held. A move made after the button is released must leave
 * the window where it is.
 */
#include "screens/HeaderDrag.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// The local position is mapped from the global point, so both describe the same spot. The event's
// button is always LeftButton, and the held buttons come from aButtons.
void Send(QWidget& aTarget, QEvent::Type aType, QPoint aGlobal, Qt::MouseButtons aButtons) {
    const QPointF local = aTarget.mapFromGlobal(aGlobal);
    QMouseEvent event(aType, local, QPointF(aGlobal), Qt::LeftButton, aButtons, Qt::NoModifier);
    QApplication::sendEvent(&aTarget, &event);
}

} // namespace

TEST(HeaderDrag, DraggingTheHeaderMovesTheWindowAndNothingElseDoes) {
    QDialog window(nullptr, Qt::FramelessWindowHint | Qt::Dialog);
    window.setGeometry(100, 100, 400, 300);
    QWidget header(&window);
    header.setGeometry(0, 0, 400, 60);
    new THeaderDrag(header);
    window.show();
    const QPoint start = window.pos();

    const QPoint grab = header.mapToGlobal(QPoint(50, 30));
    Send(header, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    Send(header, QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
    // The pointer travelled 30 right and 20 down from the grab point, and the window moved by the
    // same amount.
    EXPECT_EQ(start + QPoint(30, 20), window.pos());

    // A move with no button held (the finger lifted) leaves it where it is.
    Send(header, QEvent::MouseButtonRelease, grab + QPoint(30, 20), Qt::NoButton);
    Send(header, QEvent::MouseMove, grab + QPoint(90, 90), Qt::NoButton);
    EXPECT_EQ(start + QPoint(30, 20), window.pos());
}
