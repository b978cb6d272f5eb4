#pragma once

#include <QLabel>

// A label that reports clicks, for links and pictures.
class TClickableLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* aEvent) override;
};
