#pragma once

#include <QFrame>
#include <QLabel>

// The status line at the bottom of the sign-in window: what the connection is doing and,
// on request, the link to the connection settings.
class TSignInStatusBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 25;

    explicit TSignInStatusBar(QWidget* aParent = nullptr);

    // The link sits 3 pixels right of the text and shows only when asked for.
    void SetStatus(const QString& aStatus, bool aShowSetConnection);
    void ClearFrame() { SetStatus(QString(), false); }

    QLabel* ImageMinimize = nullptr;
    QLabel* LabelStatus = nullptr;
    QLabel* LabelSetConnection = nullptr;

signals:
    void SetConnectionClicked();

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
};
