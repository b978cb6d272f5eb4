#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class TClickableLabel;

// The bar across the bottom of a window: a minimise picture, the status text, the link to
// the manual connection settings, and at the right the kitchen's notices, which stay until
// the waiter taps them.
class TFrameStatusBar : public QFrame {
    Q_OBJECT

public:
    explicit TFrameStatusBar(QWidget* aParent = nullptr);

    // The link is shown only when asked for, 3 pixels right of the text.
    void SetStatus(const QString& aStatus, bool aShowSetConnection);
    void ClearFrame() { SetStatus(QString(), false); }
    void AddNotice(const QString& aNotice);

    QLabel* LabelStatus() const;
    QLabel* LabelSetConnection() const;
    QLabel* ImageMinimize() const;
    QLabel* LabelNotice() const;

signals:
    // "nastavit připojení ručně" was clicked; the hosting window binds it.
    void SetConnectionClicked();

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void PlaceNotice();

    TClickableLabel* fImageMinimize;
    QLabel* fLabelStatus;
    TClickableLabel* fLabelSetConnection;
    TClickableLabel* fLabelNotice;
    QStringList fNotices;
};
