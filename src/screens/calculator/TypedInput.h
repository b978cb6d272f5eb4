#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class TCalculator;

// A keypad's input line under a hardware keyboard: after the keypad was cleared, the first key
// replaces the shown value, and the calculator follows the typed text.
class TTypedInput : public QObject {
public:
    // aOnTyped runs after each typed key, once the calculator has the text.
    TTypedInput(QLineEdit& aEdit, TCalculator& aCalculator, std::function<void()> aOnTyped = {});

    // The next key or value replaces what is shown.
    void MarkCleared() { fCleared = true; }
    // Shows a value; a cleared line is emptied first.
    void SetText(const QString& aText);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void TakeClearedLine();

    QLineEdit& fEdit;
    TCalculator& fCalculator;
    std::function<void()> fOnTyped;
    bool fCleared = false;
};
