#include "screens/order/OrderButtonsLayout.h"

#include "core/ViewSettings.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/order/FrameOrder.h"

#include <algorithm>

namespace {

bool HasNewItems(TRestOrderItemButton& aButton) {
    return aButton.OrderItem().CountNew() > 0;
}

} // namespace

TOrderButtonsLayout::TOrderButtonsLayout(TFrameOrder& aFrame, const TListOrderItems& aItems)
    : fFrame(aFrame), fHeight(ViewSettings().ButtonHeight),
      fSpace(ViewSettings().SpaceBetweenButtons) {
    // The list keeps the newest line first, and every line's button is made with it.
    for (auto line = aItems.Items().rbegin(); line != aItems.Items().rend(); ++line)
        if ((*line)->ButtonItem)
            fEntries.push_back({line->get(), (*line)->ButtonItem});
}

void TOrderButtonsLayout::Run() {
    fFrame.ClearDividers();
    fWorkWidth = fFrame.GetWorkWidth();
    fButtonWidth = fFrame.GetMode() == TFrameOrderMode::fmNone
                       ? fWorkWidth
                       : fWorkWidth - 2 * fSpace - 2 * fHeight;
    int counts = 0;
    for (const int course : NewCoursesDescending())
        counts = DrawButtons(true, counts > 0, course, std::nullopt);
    DrawButtons(false, counts > 0, std::nullopt, std::nullopt);
    fFrame.SetCanvasSize(fWorkWidth, fTop);
}

std::vector<int> TOrderButtonsLayout::NewCoursesDescending() const {
    std::vector<int> courses;
    for (const TEntry& entry : fEntries)
        if (HasNewItems(*entry.Button))
            courses.push_back(entry.Button->OrderItem().IDGroup);
    std::sort(courses.begin(), courses.end(), std::greater<>());
    courses.erase(std::unique(courses.begin(), courses.end()), courses.end());
    return courses;
}

int TOrderButtonsLayout::DrawButtons(bool aNew, bool aFirstSpace, std::optional<int> aIDGroup,
                                     std::optional<int> aIDSubGroup, bool aUnderSubGroupHead) {
    int count = 0;
    for (TEntry& entry : fEntries) {
        entry.Button->SetDisableChecking(fFrame.DisableChecking());
        const TDataOrderItem& copy = entry.Button->OrderItem();
        if (HasNewItems(*entry.Button) != aNew)
            continue;
        if ((aIDGroup && copy.IDGroup != *aIDGroup) ||
            (aIDSubGroup && copy.IDSubGroupX != *aIDSubGroup))
            continue;
        if (entry.Placed || !entry.Line->IsSame(copy))
            continue;
        if (fAnyPlaced && !aUnderSubGroupHead)
            fTop += fSpace;
        if (count == 0 && aFirstSpace) {
            fFrame.CreateDivider(fTop);
            fTop += fSpace;
        }
        Place(entry);
        ++count;
        if (aNew && !aIDSubGroup && copy.IDSubGroupX != 0)
            count += DrawButtons(true, false, copy.IDGroup, copy.IDSubGroupX, true);
    }
    return count;
}

void TOrderButtonsLayout::Place(TEntry& aEntry) {
    TRestOrderItemButton& button = *aEntry.Button;
    button.setGeometry(button.x(), fTop, fButtonWidth, fHeight);
    const bool toRight = fFrame.GetMode() == TFrameOrderMode::fmTransferToRight;
    if (TRestActionButton* one = aEntry.Line->ButtonMoveOne)
        one->setGeometry(toRight ? fWorkWidth - fSpace - 2 * fHeight : one->x(), fTop, fHeight,
                         fHeight);
    if (TRestActionButton* all = aEntry.Line->ButtonMoveAll)
        all->setGeometry(toRight ? fWorkWidth - fHeight : all->x(), fTop, fHeight, fHeight);
    fTop += fHeight;
    aEntry.Placed = true;
    fAnyPlaced = true;
}
