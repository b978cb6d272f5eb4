/*
 * Makes a scroll area scroll when a left press drags across its viewport, through QScroller, with
 * overshoot off in both directions so the content stops at its ends.
 */
#include "screens/TouchScrolling.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

void EnableTouchScrolling(QAbstractScrollArea& aArea) {
    QScroller::grabGesture(aArea.viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(aArea.viewport());
    // The properties are a copy: they take effect only once they are set back on the scroller
    // below.
    QScrollerProperties properties = scroller->scrollerProperties();
    // No bounce past the ends.
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
}
