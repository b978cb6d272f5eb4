/*
 * Emits Clicked only for a left-button release inside the label, so a press dragged off the label
 * does not count.
 */
#include "screens/summary/ClickableLabel.h"

#include <QMouseEvent>

void TClickableLabel::mouseReleaseEvent(QMouseEvent* aEvent) {
    QLabel::mouseReleaseEvent(aEvent);
    if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()))
        emit Clicked();
}
