#pragma once

#include <QFrame>

class QLabel;
class TClickableLabel;

// The bar across the bottom of a window: a minimise picture, the status text and the
// link to the manual connection settings.
class TFrameStatusBar : public QFrame {
    Q_OBJECT

public:
    explicit TFrameStatusBar(QWidget* aParent = nullptr);

    // The link is shown only when asked for, 3 pixels right of the text.
    void SetStatus(const QString& aStatus, bool aShowSetConnection);
    void ClearFrame() { SetStatus(QString(), false); }

    QLabel* LabelStatus() const;
    QLabel* LabelSetConnection() const;
    QLabel* ImageMinimize() const;

signals:
    // "nastavit připojení ručně" was clicked; the hosting window binds it.
    void SetConnectionClicked();

private:
    TClickableLabel* fImageMinimize;
    QLabel* fLabelStatus;
    TClickableLabel* fLabelSetConnection;
};
