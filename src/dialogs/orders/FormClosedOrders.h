#pragma once

#include <QDialog>

class TFrameOrdersList;

// The paid orders not yet in a day closing, in a window of their own over the main window.
class TFormClosedOrders : public QDialog {
    Q_OBJECT

public:
    explicit TFormClosedOrders(QWidget* aParent);

    TFrameOrdersList* List;
};
