/*
 * Drives TCalculator through a display that records every value pushed to it and counts clears.
 * The first test follows key presses, silent and repeated sets, backspaces and a clear, and
 * compares each step with what reached the display. The second checks IntValue over a table of
 * inputs, where only plain decimal text that fits an int gives a non-zero result.
 */
#include "screens/calculator/Calculator.h"

#include "screens/calculator/CalculatorDisplay.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps every value SetValue receives in order, so a test can compare the whole push sequence, and
// counts CalculatorCleared calls.
struct RecordingDisplay : TCalculatorDisplay {
    void SetValue(const QString& aValue) override { shown << aValue; }
    void CalculatorCleared() override { ++cleared; }
    QStringList shown;
    int cleared = 0;
};

} // namespace

TEST(Calculator, KeysBuildTheValueAndPushEveryChange) {
    RecordingDisplay display;
    TCalculator calculator(&display);
    EXPECT_TRUE(calculator.Value().isEmpty());
    for (const auto key : {TypeCalculatorButton::Num2, TypeCalculatorButton::NumPoint,
                           TypeCalculatorButton::Num5, TypeCalculatorButton::Num0})
        calculator.Press(key);
    EXPECT_EQ(calculator.Value(), u"2,50");
    // There is one push per key. The point key shows as a comma, and the trailing zero stays in
    // the text.
    EXPECT_EQ(display.shown, (QStringList{u"2"_s, u"2,"_s, u"2,5"_s, u"2,50"_s}));

    calculator.SetValue(u"2,50"_s); // unchanged: not pushed again
    EXPECT_EQ(display.shown.size(), 4);
    calculator.SetValueQuietly(u"7"_s);
    EXPECT_EQ(display.shown.size(), 4);
    EXPECT_EQ(calculator.Value(), u"7");

    calculator.BackSpace();
    calculator.BackSpace();
    EXPECT_TRUE(calculator.Value().isEmpty());
    // The two backspaces together added one push. Emptying "7" pushes the empty value, and a
    // backspace on a value that is already empty changes nothing, so nothing more is pushed.
    EXPECT_EQ(display.shown.size(), 5);

    calculator.Press(TypeCalculatorButton::Num9);
    calculator.Clear();
    EXPECT_TRUE(calculator.Value().isEmpty());
    EXPECT_EQ(display.shown.back(), QString());
    EXPECT_EQ(display.cleared, 1);
}

TEST(Calculator, IntValueIsZeroUnlessTheValueIsAnInteger) {
    TCalculator calculator(nullptr);
    // Each pair is an input and its expected IntValue. "007" gives 7. An empty value, a decimal
    // comma, a number too large for int and a "$"-prefixed form all give 0.
    const std::pair<QString, int> cases[] = {{u"42"_s, 42},         {u""_s, 0},
                                             {u"2,5"_s, 0},         {u"007"_s, 7},
                                             {u"99999999999"_s, 0}, {u"$1F"_s, 0}};
    for (const auto& [value, expected] : cases) {
        calculator.SetValue(value);
        EXPECT_EQ(calculator.IntValue(), expected) << value.toStdString();
    }
}
