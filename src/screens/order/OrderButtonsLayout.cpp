/*
 * Lays out a bill's line buttons top to bottom on the frame's canvas and sets the canvas height to
 * fit them. Each button the frame made is paired with its bill line at construction, and Run then
 * places the lines that still have new items first and the fully sent lines after them. Within
 * each of the two groups, lines are taken by course, highest first, with a divider before every
 * block after the first. A new line that has a sub-group pulls the other lines of that sub-group
 * in directly beneath it. Entries are marked as placed, so a line drawn within its sub-group is
 * not drawn again.
 */
#include "screens/order/OrderButtonsLayout.h"

#include "core/ViewSettings.h"
#include "orders/bill/Bill.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/order/FrameOrder.h"

#include <algorithm>

namespace {

// A line counts as new while some of its items have not been sent.
bool HasNewItems(const TBillLine& aLine) {
    return aLine.CountNew() > 0;
}

} // namespace

TOrderButtonsLayout::TOrderButtonsLayout(TFrameOrder& aFrame)
    : fFrame(aFrame), fHeight(ViewSettings().ButtonHeight),
      fSpace(ViewSettings().SpaceBetweenButtons) {
    const TBill* bill = aFrame.Bill();
    // Buttons whose key has no line in the bill, or any buttons when there is no bill, get no
    // entry and are never placed.
    for (const TFrameOrder::TLineButtons& buttons : aFrame.Buttons())
        if (const TBillLine* line = bill ? bill->Line(buttons.Key) : nullptr)
            fEntries.push_back({line, buttons.Item, buttons.MoveOne, buttons.MoveAll});
}

void TOrderButtonsLayout::Run() {
    fFrame.ClearDividers();
    fWorkWidth = fFrame.GetWorkWidth();
    // In transfer mode the line button leaves room for two square move keys and their spaces. With
    // a width of 500, a height of 76 and a space of 4, it is 500 − 8 − 152 = 340 wide.
    fButtonWidth = fFrame.GetMode() == TFrameOrderMode::fmNone
                       ? fWorkWidth
                       : fWorkWidth - 2 * fSpace - 2 * fHeight;
    // New lines first, then the sent ones (a reopened table), each by course with a divider
    // between courses: the latest course on top.
    int counts = 0;
    for (const bool newLines : {true, false})
        for (const int course : CoursesDescending(newLines))
            counts += DrawButtons(newLines, counts > 0, course, std::nullopt);
    // The canvas height is the bottom of the last button placed.
    fFrame.SetCanvasSize(fWorkWidth, fTop);
}

std::vector<int> TOrderButtonsLayout::CoursesDescending(bool aNew) const {
    std::vector<int> courses;
    for (const TEntry& entry : fEntries)
        if (HasNewItems(*entry.Line) == aNew)
            courses.push_back(entry.Line->IDGroup);
    std::sort(courses.begin(), courses.end(), std::greater<>());
    // unique only removes neighbouring repeats, so the sort above must come first.
    courses.erase(std::unique(courses.begin(), courses.end()), courses.end());
    return courses;
}

int TOrderButtonsLayout::DrawButtons(bool aNew, bool aFirstSpace, std::optional<int> aIDGroup,
                                     std::optional<int> aIDSubGroup, bool aUnderSubGroupHead) {
    int count = 0;
    for (TEntry& entry : fEntries) {
        // Applied to every entry visited, including the ones skipped below.
        entry.Button->SetDisableChecking(fFrame.DisableChecking());
        const TBillLine& line = *entry.Line;
        if (HasNewItems(line) != aNew)
            continue;
        if ((aIDGroup && line.IDGroup != *aIDGroup) ||
            (aIDSubGroup && line.IDSubGroupX != *aIDSubGroup))
            continue;
        if (entry.Placed)
            continue;
        // Every button after the first gets a gap above it, except sub-group members drawn
        // directly under their head line.
        if (fAnyPlaced && !aUnderSubGroupHead)
            fTop += fSpace;
        if (count == 0 && aFirstSpace) {
            fFrame.CreateDivider(fTop);
            fTop += fSpace;
        }
        Place(entry);
        ++count;
        // Places the rest of this line's sub-group right below it, across creation order, and
        // counts them into this block.
        if (aNew && !aIDSubGroup && line.IDSubGroupX != 0)
            count += DrawButtons(true, false, line.IDGroup, line.IDSubGroupX, true);
    }
    return count;
}

void TOrderButtonsLayout::Place(TEntry& aEntry) {
    TRestOrderItemButton& button = *aEntry.Button;
    button.setGeometry(button.x(), fTop, fButtonWidth, fHeight);
    const bool toRight = fFrame.GetMode() == TFrameOrderMode::fmTransferToRight;
    if (TRestActionButton* one = aEntry.MoveOne)
        one->setGeometry(toRight ? fWorkWidth - fSpace - 2 * fHeight : one->x(), fTop, fHeight,
                         fHeight);
    if (TRestActionButton* all = aEntry.MoveAll)
        all->setGeometry(toRight ? fWorkWidth - fHeight : all->x(), fTop, fHeight, fHeight);
    fTop += fHeight;
    aEntry.Placed = true;
    fAnyPlaced = true;
}
