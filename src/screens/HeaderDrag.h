#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Moves a frameless window while its header is dragged: there is no title bar to take.
class THeaderDrag : public QObject {
public:
    // Watches aHeader, a child of the window it moves, and lives as long as it does.
    explicit THeaderDrag(QWidget& aHeader);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QWidget& fHeader;
    QPoint fDragStart;
};
