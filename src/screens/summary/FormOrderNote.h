#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class TRestActionButton;

// The dialog in which the waiter types a note of at most 80 characters for a line or
// for the whole order. "Zavřít poznámku" is its only way out, with OK.
class TFormOrderNote : public QDialog {
    Q_OBJECT

public:
    static constexpr int MaxLength = 80;

    explicit TFormOrderNote(QWidget* aParent = nullptr);

    void ClearForm();
    void SetNote(const QString& aNote);
    QString GetNote() const;
    // Whose note it is ("Poznámka k položce", "Poznámka k objednávce"): the header says it
    // beside the characters left.
    void SetTitle(const QString& aTitle);

    // Tells whether a line of the main bill is checked; the dialog is then smaller.
    void SetLineCheckedSource(std::function<bool()> aSource) { fLineChecked = std::move(aSource); }

    QLabel* Label1() const { return fLabel1; }
    QPlainTextEdit* MemoText() const { return fMemoText; }
    TRestActionButton* ButtonClose() const { return fButtonClose; }

public slots:
    // Escape and the window system do not close it.
    void reject() override {}

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void changeEvent(QEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void LimitLength(int aPosition, int aAdded);
    void ShowCharactersLeft();

    QWidget* fPanel1;
    QLabel* fLabel1;
    TRestActionButton* fButtonClose;
    QPlainTextEdit* fMemoText;
    std::function<bool()> fLineChecked;
    QString fTitle = QStringLiteral("Poznámka k položce");
    bool fLimiting = false;
};
