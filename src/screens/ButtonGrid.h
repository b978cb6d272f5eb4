#pragma once

#include <QList>
#include <QRect>

class TButtonsFrame;

// The grid of the category and product panels.
namespace ButtonGrid {

// Columns for a panel width: 1, 2, 3 or 4 by limits that grow with the layout zoom.
int ColumnsForWidth(int aWidth, int aLayoutZoom);
// Columns of the layout: the panel's own choice when it made one, else by width.
int LayoutColumns(int aWidth, bool aFullWidth, int aNarrowColumns, int aColsInRow);
// Button rectangles row by row, each row starting at left 4.
QList<QRect> Positions(int aCount, int aColumns, int aButtonWidth, int aButtonHeight, int aSpace);

} // namespace ButtonGrid

// Chooses the columns and the work width for that many buttons (narrower by the
// scroll bar when they will not fit the panel's height) and hands both to the
// panel's SetWorkWidth. Reads and clamps "DisplayLayoutZoom".
void SetButtonsCount(TButtonsFrame& aFrame, int aButtonsCount);

// Places the panel's buttons in a grid of ButtonHeight rows; with aFullWidth in one
// column.
void ResizeButtons(TButtonsFrame& aFrame, bool aFullWidth);
