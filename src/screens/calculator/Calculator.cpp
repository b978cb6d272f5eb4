/*
 * Holds the text keyed so far and pushes each real change to its display frame. Digit keys append
 * one character, backspace drops the last one, and Clear also tells the frame it was cleared.
 */
#include "screens/calculator/Calculator.h"

#include "core/NumberText.h"
#include "screens/calculator/CalculatorDisplay.h"

TCalculator::TCalculator(TCalculatorDisplay* aFrameCalculator)
    : fFrameCalculator(aFrameCalculator) {}

void TCalculator::SetValue(const QString& aValue) {
    // Unchanged text is not pushed again.
    if (aValue == fValue)
        return;
    fValue = aValue;
    if (fFrameCalculator)
        fFrameCalculator->SetValue(fValue);
}

void TCalculator::Press(TypeCalculatorButton aButton) {
    // The order matches TypeCalculatorButton, so the enum's index picks the character: Num0 is
    // index 9 and gives '0'; NumPoint gives the comma.
    static constexpr char16_t keys[] = u"1234567890,";
    SetValue(fValue + QChar(keys[static_cast<int>(aButton)]));
}

void TCalculator::BackSpace() {
    // chopped needs a count no larger than the length, so an empty value chops nothing.
    SetValue(fValue.chopped(fValue.isEmpty() ? 0 : 1));
}

void TCalculator::Clear() {
    SetValue(QString());
    if (fFrameCalculator)
        fFrameCalculator->CalculatorCleared();
}

int TCalculator::IntValue() const {
    int value = 0;
    // Text that is not an integer, or fails conversion, yields 0.
    return GetStrIsInt(fValue) && TryStrToInt(fValue, value) ? value : 0;
}
