#pragma once

#include <QString>

// What a keypad frame shows of its TCalculator: the main keypad, the mini keypad and the
// sign-in keypad each implement it.
class TCalculatorDisplay {
public:
    virtual ~TCalculatorDisplay() = default;

    virtual void SetValue(const QString& aValue) = 0;
    // The value was cleared; the main keypad turns its half-portion toggle off.
    virtual void CalculatorCleared() {}
};
