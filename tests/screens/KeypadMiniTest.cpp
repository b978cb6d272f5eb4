/*
 * Drives TFrameCalculatorMini through its keys and its edit field. The first test checks that an
 * empty value shows the default, and that the payment template hides the point key, shows CEc and
 * shows nothing for 0. The second and third test the decimal comma and the limit of seven whole
 * digits, whether values are typed or keyed. The last checks that five rows share the height while
 * keys keep their width.
 */
#include "WidgetTestSupport.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculatorMini.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void Press(TRestActionButton* aKey) {
    // A real click goes through the button's own click handling, as a tap would.
    QTest::mouseClick(aKey, Qt::LeftButton);
}

} // namespace

TEST(FrameCalculatorMini, AnEmptyValueShowsTheDefault) {
    TFrameCalculatorMini keypad;
    keypad.show();
    keypad.ClearFrame();
    EXPECT_EQ(keypad.EditInput->text(), u"1");
    EXPECT_EQ(keypad.GetCount(), 1);
    EXPECT_TRUE(keypad.ButtonPoint->isVisible());
    EXPECT_FALSE(keypad.ButtonCEc->isVisible());

    // The payment dialog: whole crowns, nothing shown for nothing received.
    keypad.SetDefaultValue(0);
    // With default 0 in the payment template, the field stays empty instead of showing "0", and
    // GetCount gives 0.
    keypad.SetTemplateToPayment();
    EXPECT_TRUE(keypad.EditInput->text().isEmpty());
    EXPECT_EQ(keypad.GetCount(), 0);
    EXPECT_FALSE(keypad.ButtonPoint->isVisible());
    EXPECT_TRUE(keypad.ButtonCEc->isVisible());

    QSignalSpy changes(&keypad, &TFrameCalculatorMini::ValueChanged);
    Press(keypad.Button2);
    Press(keypad.Button5);
    Press(keypad.Button0);
    EXPECT_EQ(keypad.EditInput->text(), u"250");
    EXPECT_EQ(keypad.GetCount(), 250);
    // ValueChanged fires at least once per key, and possibly more often.
    EXPECT_GE(changes.size(), 3);
    Press(keypad.ButtonC);
    // C removes the last digit of "250". CEc empties the field entirely.
    EXPECT_EQ(keypad.EditInput->text(), u"25");
    Press(keypad.ButtonCEc);
    EXPECT_TRUE(keypad.EditInput->text().isEmpty());

    // Typing: the field left empty shows the default again.
    keypad.SetDefaultValue(1);
    keypad.ClearFrame();
    QTest::keyClicks(keypad.EditInput, u"7"_s);
    EXPECT_EQ(keypad.EditInput->text(), u"7");
    QTest::keyClick(keypad.EditInput, Qt::Key_Backspace);
    // A backspace on "7" empties the field, and the default 1 reappears.
    EXPECT_EQ(keypad.EditInput->text(), u"1");
}

TEST(FrameCalculatorMini, TheDecimalKeyAppendsAComma) {
    TFrameCalculatorMini keypad;
    keypad.ClearFrame();
    Press(keypad.Button1);
    Press(keypad.ButtonPoint);
    Press(keypad.Button5);
    EXPECT_EQ(keypad.EditInput->text(), u"1,5");
    EXPECT_EQ(keypad.GetCount(), Extended(1.5));
}

TEST(FrameCalculatorMini, OnlyAnAmountThatFitsTheFieldCanBeEntered) {
    TFrameCalculatorMini keypad;
    keypad.show();
    keypad.SetDefaultValue(0);
    keypad.ClearFrame();
    keypad.SetDefaultValue(0);
    keypad.RefreshValue();
    // A hardware keyboard: letters and a second comma are refused, and so is an eighth digit.
    QTest::keyClicks(keypad.EditInput, u"5a0x0,5,0"_s);
    EXPECT_EQ(keypad.EditInput->text(), u"500,50");
    keypad.ClearFrame();
    keypad.SetDefaultValue(0);
    keypad.RefreshValue();
    QTest::keyClicks(keypad.EditInput, u"123456789"_s);
    // Only seven whole digits are accepted, so 8 and 9 are refused. The field is still wide enough
    // to show the longest value, "9999999,99".
    EXPECT_EQ(keypad.EditInput->text(), u"1234567");
    EXPECT_LE(keypad.EditInput->fontMetrics().horizontalAdvance(u"9999999,99"_s),
              keypad.EditInput->width());

    // The keys stop at the same length.
    keypad.ClearFrame();
    for (int key = 0; key < 9; ++key)
        Press(keypad.Button9);
    EXPECT_EQ(keypad.EditInput->text(), u"9999999");
    Press(keypad.ButtonPoint);
    // A second point press adds no second comma.
    Press(keypad.ButtonPoint);
    Press(keypad.Button5);
    EXPECT_EQ(keypad.EditInput->text(), u"9999999,5");

    // Typed on a keyboard, then a key past the length: the typed value stays.
    keypad.ClearFrame();
    QTest::keyClicks(keypad.EditInput, u"1234567"_s);
    // A ninth digit key beyond the seven typed digits is ignored, and the typed value stays.
    Press(keypad.Button9);
    EXPECT_EQ(keypad.EditInput->text(), u"1234567");
    Press(keypad.ButtonPoint);
    Press(keypad.Button5);
    EXPECT_EQ(keypad.EditInput->text(), u"1234567,5");
}

TEST(FrameCalculatorMini, RowsShareTheHeightKeysKeepTheirWidth) {
    TFrameCalculatorMini keypad;
    keypad.show();
    ASSERT_EQ(keypad.size(), QSize(234, 423));
    // Five rows of Floor(423 / 5) = 84, each control 4 less.
    EXPECT_EQ(keypad.PanelInput->geometry(), QRect(0, 0, 233, 80));
    EXPECT_EQ(keypad.Button7->geometry(), QRect(0, 84, 75, 80));
    EXPECT_EQ(keypad.Button3->geometry(), QRect(158, 252, 75, 80));
    EXPECT_EQ(keypad.ButtonCEc->geometry(), keypad.ButtonPoint->geometry());
    EXPECT_EQ(keypad.ButtonC->geometry(), QRect(158, 336, 75, 80));
    // The edit field is centred in the 80-high panel, rounded half to even, then moved down 1.
    EXPECT_EQ(keypad.EditInput->y(), RoundToEven((80 - keypad.EditInput->height()) / 2.0L) + 1);

    keypad.resize(234, 500);
    // At a height of 500, rows are 500 / 5 = 100. The fifth-row key C moves to y 400 and is 96
    // tall.
    EXPECT_EQ(keypad.ButtonC->geometry(), QRect(158, 400, 75, 96));
}
