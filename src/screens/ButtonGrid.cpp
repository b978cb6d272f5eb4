/*
 * Lays out touch-panel buttons in a scrolling frame. The column count comes from the frame width
 * and layout zoom, or from the frame's own settings, and positions fill rows left to right from a
 * fixed left margin. When the buttons need more height than the frame has, the usable width loses
 * a scroll bar and one gap. SetButtonsCount gives the frame its work width, and ResizeButtons
 * places the buttons and sizes the scrolled widget to their bottom.
 */
#include "screens/ButtonGrid.h"

#include "core/LocalSettings.h"
#include "core/NumberText.h"
#include "core/ViewSettings.h"
#include "screens/ButtonsFrame.h"
#include "screens/buttons/BaseRestButton.h"

#include <QStyle>
#include <algorithm>

namespace {

constexpr int kRowLeft = 4;

int ScrollBarExtent(const TButtonsFrame& aFrame) {
    return aFrame.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &aFrame);
}

} // namespace

namespace ButtonGrid {

int ColumnsForWidth(int aWidth, int aLayoutZoom) {
    // The zoom percentage is added to 1. For example, zoom 20 gives 1.2, so the limits become 200,
    // 240 and 280 pixels, and width 230 gives 2 columns.
    const Extended zoom = aLayoutZoom / 100.0L + 1;
    const auto limit = [zoom](Extended aBase) { return RoundToEven(zoom * aBase); };
    if (aWidth < limit(166.66L))
        return 1;
    if (aWidth < limit(200))
        return 2;
    if (aWidth < limit(233.33L))
        return 3;
    return 4;
}

int LayoutColumns(int aWidth, bool aFullWidth, int aNarrowColumns, int aColsInRow) {
    // A fixed column count from the frame wins over everything. Otherwise a width of 229 or less,
    // or full width, gives 1 column, above 399 gives 4, and widths in between use the frame's
    // narrow count.
    if (aColsInRow > 0)
        return aColsInRow;
    if (aWidth <= 229 || aFullWidth)
        return 1;
    if (aWidth > 399)
        return 4;
    return aNarrowColumns;
}

// Each button sits right of the previous one plus aSpace, and every aColumns-th button starts a
// new row below the last one. For example, with 3 columns, width 100, height 50 and space 5, the
// fourth button lands at (4, 55).
QList<QRect> Positions(int aCount, int aColumns, int aButtonWidth, int aButtonHeight, int aSpace) {
    QList<QRect> positions;
    for (int i = 0; i < aCount; ++i) {
        if (i == 0) {
            positions << QRect(kRowLeft, 0, aButtonWidth, aButtonHeight);
            continue;
        }
        const QRect& previous = positions.last();
        if (i % aColumns != 0)
            positions << QRect(previous.x() + previous.width() + aSpace, previous.y(), aButtonWidth,
                               aButtonHeight);
        else
            positions << QRect(kRowLeft, previous.y() + previous.height() + aSpace, aButtonWidth,
                               aButtonHeight);
    }
    return positions;
}

} // namespace ButtonGrid

void SetButtonsCount(TButtonsFrame& aFrame, int aButtonsCount) {
    const TViewSettings& view = ViewSettings();
    const int zoom = ReadClampedZoom(QStringLiteral("DisplayLayoutZoom"));
    const int width = aFrame.width();
    const int columns = ButtonGrid::ColumnsForWidth(width, zoom);
    int workWidth = width;
    // The height estimate does not round up partial rows. For example, 10 buttons in 4 columns
    // with height 60 and gap 5 need 162.5.
    const Extended needed = static_cast<Extended>(aButtonsCount) / columns *
                            (view.ButtonHeight + view.SpaceBetweenButtons);
    if (aFrame.height() < needed)
        workWidth = width - ScrollBarExtent(aFrame) - view.SpaceBetweenButtons;
    aFrame.SetWorkWidth(workWidth, columns);
}

void ResizeButtons(TButtonsFrame& aFrame, bool aFullWidth) {
    const TViewSettings& view = ViewSettings();
    const QList<TBaseRestButton*> buttons = aFrame.Buttons();
    const int count = static_cast<int>(buttons.size());
    const int width = aFrame.width();
    const int columns =
        ButtonGrid::LayoutColumns(width, aFullWidth, aFrame.NarrowColumns(), aFrame.ColsInRow());

    int workWidth = width;
    // Integer division here drops the fraction: 10 buttons, 4 columns and 65 per row give 650 / 4
    // = 162. With no buttons the full width is kept.
    if (count > 0 &&
        aFrame.height() < count * (view.ButtonHeight + view.SpaceBetweenButtons) / columns)
        workWidth = width - ScrollBarExtent(aFrame) - view.SpaceBetweenButtons;
    int buttonWidth = workWidth / columns - view.SpaceBetweenButtons;
    // A single column gives up a second gap. For example, work width 300 and gap 5 give a button
    // width of 290.
    if (columns == 1)
        buttonWidth -= view.SpaceBetweenButtons;

    const QList<QRect> positions = ButtonGrid::Positions(
        count, columns, buttonWidth, view.ButtonHeight, view.SpaceBetweenButtons);
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
        buttons[i]->setGeometry(positions[i]);
        // QRect::bottom is one less than y plus height, hence the +1, so the scrolled widget ends
        // exactly at the lowest button edge.
        bottom = std::max(bottom, positions[i].bottom() + 1);
    }
    // With no buttons bottom stays 0 and the widget gets zero height.
    aFrame.widget()->resize(aFrame.viewport()->width(), bottom);
}
