#pragma once

class QAbstractScrollArea;

// A list or page that a finger scrolls with a swipe, as a phone does; a tap still presses
// what is under it.
void EnableTouchScrolling(QAbstractScrollArea& aArea);
