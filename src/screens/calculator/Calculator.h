#pragma once

#include <QString>

class TCalculatorDisplay;

enum class TypeCalculatorButton {
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Num0,
    NumPoint
};

// The text keyed on a keypad so far; every change made through it is pushed to the
// keypad frame that shows it.
class TCalculator {
public:
    explicit TCalculator(TCalculatorDisplay* aFrameCalculator);

    const QString& Value() const { return fValue; }
    void SetValue(const QString& aValue);
    // For text typed into the edit field directly, which already shows it.
    void SetValueQuietly(const QString& aValue) { fValue = aValue; }

    void Press(TypeCalculatorButton aButton);
    void BackSpace();
    void Clear();
    // The value when it is an integer, else 0.
    int IntValue() const;

private:
    QString fValue;
    TCalculatorDisplay* fFrameCalculator;
};
