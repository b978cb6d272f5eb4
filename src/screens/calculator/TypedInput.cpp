/*
 * Watches a line edit's key events. A key press first empties a line that was marked cleared. Each
 * key release copies the edit's text quietly into the calculator, then runs the callback.
 */
#include "screens/calculator/TypedInput.h"

#include "screens/calculator/Calculator.h"

#include <QEvent>
#include <QLineEdit>

TTypedInput::TTypedInput(QLineEdit& aEdit, TCalculator& aCalculator, std::function<void()> aOnTyped)
    : QObject(&aEdit), fEdit(aEdit), fCalculator(aCalculator), fOnTyped(std::move(aOnTyped)) {
    fEdit.installEventFilter(this);
}

void TTypedInput::SetText(const QString& aText) {
    TakeClearedLine();
    fEdit.setText(aText);
}

bool TTypedInput::eventFilter(QObject* aWatched, QEvent* aEvent) {
    if (aEvent->type() == QEvent::KeyPress) {
        TakeClearedLine();
    } else if (aEvent->type() == QEvent::KeyRelease) {
        // On release, the text already contains the typed key.
        fCalculator.SetValueQuietly(fEdit.text());
        if (fOnTyped)
            fOnTyped();
    }
    return QObject::eventFilter(aWatched, aEvent);
}

void TTypedInput::TakeClearedLine() {
    if (!fCleared)
        return;
    fEdit.clear();
    fCleared = false;
}
