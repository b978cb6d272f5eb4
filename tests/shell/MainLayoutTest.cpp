/*
 * Checks ComputeMainLayout as a pure function: from the window's width and height, the summary and
 * note heights, the pay key's rectangle and the map mode it returns the rectangles of the main
 * window's parts. Each test compares them with numbers worked out by hand, and KeypadRowHeight is
 * checked on its own.
 */
#include "shell/MainLayout.h"

#include <gtest/gtest.h>

namespace {

// Every window is 800 high with a 120-high summary, a 60-high note and a 150 × 80 pay key at (160,
// 300); only the width and the map mode vary.
TMainLayoutInput Window(int aWidth, bool aMapMode = false) {
    TMainLayoutInput input;
    input.Width = aWidth;
    input.Height = 800;
    input.SummaryHeight = 120;
    input.NoteHeight = 60;
    input.PayKey = QRect(160, 300, 150, 80);
    input.MapMode = aMapMode;
    return input;
}

} // namespace

TEST(MainLayout, OrderingModeSplitsTheWindowIntoQuartersAndHalves) {
    const TMainLayout l = ComputeMainLayout(Window(1280));
    // At 1280 the keypad starts at the half, 640, and the bill at three quarters, 960.
    EXPECT_EQ(QRect(640, 70, 315, 700), l.Keypad);
    EXPECT_EQ(960, l.Bill.left());
    EXPECT_EQ(315, l.Bill.width());
    // Bill height is 800 − 120 − 108 = 572.
    EXPECT_EQ(800 - 120 - 108, l.Bill.height());
    EXPECT_EQ(QRect(4, 70, 318, 700), l.Categories); // (1280 - 630 - 15) / 2 = 317.5, to even
    EXPECT_EQ(QRect(324, 70, 313, 700), l.Products);
    // The summary's top is 700 − 120 + 70 = 650, so it ends with the keypad at 770.
    EXPECT_EQ(QRect(960, 700 - 120 + 70, 315, 120), l.Summary);
    EXPECT_EQ(QRect(960, 8, 315, 54), l.Title);
    EXPECT_EQ(318 - 105, l.Logout.left());
    EXPECT_EQ(324 + 8, l.ImageCategory.left());
    EXPECT_EQ(324 + 8 + 54 + 8, l.LabelCategoryLeft);
    // The closing key sits at the keypad's left plus the pay key's x: 640 + 160 = 800.
    EXPECT_EQ(QRect(640 + 160, 8, 150, 54), l.Uzaverka);
    EXPECT_EQ(QRect(642, 8, 150, 54), l.Inventura);
}

TEST(MainLayout, KeypadStopsGrowingWhileTheBillKeepsAQuarter) {
    const TMainLayout l = ComputeMainLayout(Window(1920));
    // At 1920 the keypad stays at 327 while the bill grows to 475; the keypad's left is what
    // remains.
    EXPECT_EQ(327, l.Keypad.width());
    EXPECT_EQ(475, l.Bill.width());
    EXPECT_EQ(1920 - 327 - 475 - 10, l.Keypad.left());
    EXPECT_EQ(l.Keypad.right() + 1 + 5, l.Bill.left());
}

TEST(MainLayout, VisibleNoteShrinksTheBillAndSitsAboveTheSummary) {
    TMainLayoutInput input = Window(1280);
    input.NoteVisible = true;
    const TMainLayout l = ComputeMainLayout(input);
    // The visible note costs the bill its 60 plus an 8-pixel gap: 572 − 68 = 504.
    EXPECT_EQ(800 - 120 - 108 - 68, l.Bill.height());
    EXPECT_EQ(l.Summary.top() - 60 - 8, l.Note.top());
}

TEST(MainLayout, UserLabelMovesLeftWithoutTheIcon) {
    TMainLayoutInput input = Window(1099);
    input.DisplayIconUser = false;
    EXPECT_EQ(10, ComputeMainLayout(input).LabelLogedUserLeft);
    EXPECT_EQ(72, ComputeMainLayout(Window(1100)).LabelLogedUserLeft);
}

TEST(MainLayout, MapModeMovesTheKeypadToTheBillsPlace) {
    const TMainLayout l = ComputeMainLayout(Window(1280, true));
    EXPECT_EQ(QRect(960, 70, 315, 700), l.Keypad);
    EXPECT_EQ(QRect(960, 8, 315, 54), l.Title);
    // The map takes all the width left of the keypad, less 10.
    EXPECT_EQ(QRect(4, 70, 1280 - 315 - 10, 700), l.Map);
    EXPECT_EQ(l.ImageCategory.left(), l.Inventura.left());
    EXPECT_EQ(l.Inventura.left() + 150 + 4, l.Uzaverka.left());
    EXPECT_EQ(QRect(960 - 5 - 150, 8, 150, 54), l.Bar);
}

TEST(MainLayout, KeypadRowIsANinthOfTheKeypadWithItsGaps) {
    // (700 + 8) / 9 = 78.67, rounded to 79; (10 + 8) / 9 = 2.
    EXPECT_EQ(79, KeypadRowHeight(700)); // 708 / 9 = 78.67
    EXPECT_EQ(2, KeypadRowHeight(10));   // 18 / 9
}
