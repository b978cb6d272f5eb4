/*
 * Checks how the button grid picks its column count and places buttons. It tests the pure
 * ButtonGrid functions first, then a TButtonsFrame subclass that fills itself with category
 * buttons. The fixture points TAVERNICA_HOME at a scratch directory for each test. Frame tests add
 * buttons, then refresh or set the count, before reading columns, work width and geometries.
 */
#include "screens/ButtonGrid.h"

#include "TestSupport.h"
#include "core/LocalSettings.h"
#include "core/ViewSettings.h"
#include "screens/ButtonsFrame.h"
#include "screens/buttons/RestCategoryButton.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reports three columns for the narrow layout. AddButtons creates the given number of category
// buttons through MakeButton.
class GridFrame : public TButtonsFrame {
public:
    int NarrowColumns() const override { return 3; }
    void AddButtons(int aCount) {
        for (int i = 0; i < aCount; ++i)
            MakeButton<TRestCategoryButton>();
    }
};

class ButtonGridTest : public ::testing::Test {
protected:
    void SetUp() override { InitView(1280); }
    // Width of the vertical scroll bar in the current style, which the frame takes off its work
    // width when the content overflows.
    int ScrollBar() const { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

    // fDir is declared before fHome, so it is built first and its path exists when fHome is built.
    // Members are destroyed in reverse, so fHome goes before the directory.
    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
};

} // namespace

// The boundaries show each extra column needing 50 more pixels at zoom 50 (250, 300, 350) and
// about 67 at zoom 100 (333, 400, 467). At zoom 1, 168 is the first width with two columns. Each
// pair checks the last width before a step and the first width at it.
TEST(ButtonGrid, ColumnsByWidthAndLayoutZoom) {
    const struct {
        int zoom;
        int width;
        int columns;
    } cases[] = {
        {50, 249, 1},  {50, 250, 2},  {50, 299, 2},  {50, 300, 3},  {50, 349, 3},
        {50, 350, 4},  {100, 332, 1}, {100, 333, 2}, {100, 399, 2}, {100, 400, 3},
        {100, 466, 3}, {100, 467, 4}, {1, 167, 1},   {1, 168, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ButtonGrid::ColumnsForWidth(c.width, c.zoom), c.columns)
            << c.width << " at " << c.zoom;
}

// Going only by these expectations, a nonzero fourth argument is returned even at width 100 with
// the flag set. With the fourth argument zero, the flag set gives one column at 500, and 229 gives
// one. 400 gives four, while at 399 the result follows the third argument (3 or 2).
TEST(ButtonGrid, LayoutColumns) {
    EXPECT_EQ(ButtonGrid::LayoutColumns(229, false, 3, 0), 1);
    EXPECT_EQ(ButtonGrid::LayoutColumns(500, true, 3, 0), 1);
    EXPECT_EQ(ButtonGrid::LayoutColumns(400, false, 3, 0), 4);
    EXPECT_EQ(ButtonGrid::LayoutColumns(399, false, 3, 0), 3);
    EXPECT_EQ(ButtonGrid::LayoutColumns(399, false, 2, 0), 2);
    EXPECT_EQ(ButtonGrid::LayoutColumns(100, true, 2, 3), 3);
}

TEST(ButtonGrid, ThirteenthOfThreeColumnsStartsTheFifthRowAtLeftFour) {
    // Buttons are 100 by 76 with a gap of 4. Lefts step by 104 from the gap (4, 108, 212) and tops
    // step by 80 from 0, so index 12 opens the fifth row at y 320.
    const QList<QRect> positions = ButtonGrid::Positions(13, 3, 100, 76, 4);
    ASSERT_EQ(positions.size(), 13);
    const int lefts[] = {4, 108, 212};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(positions[i].topLeft(), QPoint(lefts[i % 3], (i / 3) * 80)) << i;
        EXPECT_EQ(positions[i].size(), QSize(100, 76));
    }
    EXPECT_EQ(positions[12].topLeft(), QPoint(4, 320));
}

TEST_F(ButtonGridTest, PanelPlacesItsButtonsInTheChosenColumns) {
    GridFrame frame;
    // 2000 pixels of height hold all five rows (5 × 80 = 400), so no scroll bar takes width and
    // the work width stays 320.
    frame.resize(320, 2000);
    frame.AddButtons(13);
    frame.RefreshFrame();

    EXPECT_EQ(frame.ColsInRow(), 3);
    EXPECT_EQ(frame.WorkWidth(), 320);
    const QList<TBaseRestButton*> buttons = frame.Buttons();
    // Each of three columns gets 320 / 3 = 106 pixels minus the gap, so buttons are 102 wide and
    // the second starts at 4 + 102 + 4 = 110.
    const int width = 320 / 3 - 4;
    EXPECT_EQ(buttons[0]->geometry(), QRect(4, 0, width, 76));
    EXPECT_EQ(buttons[1]->geometry(), QRect(4 + width + 4, 0, width, 76));
    EXPECT_EQ(buttons[12]->geometry(), QRect(4, 4 * 80, width, 76));
}

TEST_F(ButtonGridTest, ButtonsThatDoNotFitLeaveRoomForTheScrollBar) {
    GridFrame frame;
    frame.resize(240, 300);
    frame.AddButtons(5); // 5 / 1 column × 80 = 400 > 300
    frame.RefreshFrame();

    EXPECT_EQ(frame.ColsInRow(), 1);
    // The vertical scroll bar and one more gap come off the 240 pixels of width.
    EXPECT_EQ(frame.WorkWidth(), 240 - ScrollBar() - 4);
    // One column takes the gap off twice.
    EXPECT_EQ(frame.Buttons()[0]->width(), 240 - ScrollBar() - 4 - 4 - 4);
    // Content height is the top of the fifth row plus one button, 320 + 76 = 396, with no gap
    // after the last row.
    EXPECT_EQ(frame.widget()->height(), 4 * 80 + 76);
}

TEST_F(ButtonGridTest, LayoutZoomIsClampedAndStoredBack) {
    // Zoom 0 is below the allowed range. Once the frame lays out, it clamps the zoom to 1 and
    // writes 1 back, which the read with default 50 then returns.
    SetLocalSeting(u"DisplayLayoutZoom"_s, 0);
    GridFrame frame;
    frame.resize(170, 2000); // zoom 1: 168 is the first width with two columns
    frame.AddButtons(2);
    SetButtonsCount(frame, 2);
    EXPECT_EQ(frame.ColsInRow(), 2);
    EXPECT_EQ(GetLocalSeting(u"DisplayLayoutZoom"_s, 50), 1);

    // 400 is clamped to 100, and at zoom 100 a width of 466 is still below the four-column step at
    // 467, so three columns.
    SetLocalSeting(u"DisplayLayoutZoom"_s, 400);
    frame.resize(466, 2000);
    SetButtonsCount(frame, 2);
    EXPECT_EQ(frame.ColsInRow(), 3);
    EXPECT_EQ(GetLocalSeting(u"DisplayLayoutZoom"_s, 50), 100);
}

TEST_F(ButtonGridTest, WheelScrollsByTenPixels) {
    GridFrame frame;
    frame.resize(240, 300);
    // Twelve one-column rows need 12 × 80 pixels, far more than 300, so the scroll bar has range.
    frame.AddButtons(12);
    frame.RefreshFrame();
    frame.show();
    // Sends a vertical wheel event straight to the viewport at a point inside it, with no pixel
    // delta, so only the angle delta drives the scroll.
    const auto turn = [&](int aDelta) {
        const QPointF inside(100, 100);
        QWheelEvent event(inside, frame.mapToGlobal(inside), QPoint(), QPoint(0, aDelta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(frame.viewport(), &event);
    };
    turn(-120); // towards the user
    // One notch of 120 moves the scroll bar by 10 pixels.
    EXPECT_EQ(frame.verticalScrollBar()->value(), 10);
    turn(-120);
    // Down to 20, then one notch back up to 10, so steps are equal both ways.
    turn(120);
    EXPECT_EQ(frame.verticalScrollBar()->value(), 10);
}
