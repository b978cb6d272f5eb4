#pragma once

#include <QFrame>

class QPlainTextEdit;

// The table note above the main bill's summary; hidden while there is no note.
class TFrameDeskNoteSummary : public QFrame {
    Q_OBJECT

public:
    explicit TFrameDeskNoteSummary(QWidget* aParent = nullptr);

    void ClearFrame();
    // Shows the table note: 17 pixels per line, at most 5 lines before it scrolls.
    void RefreshFrame(const QString& aNote);
    int LineHeight() const;

    QPlainTextEdit* MemoText() const { return fMemoText; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    QWidget* fPanel1;
    QPlainTextEdit* fMemoText;
};
