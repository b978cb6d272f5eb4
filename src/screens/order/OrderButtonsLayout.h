#pragma once

#include <optional>
#include <vector>

class TBillLine;
class TFrameOrder;
class TRestActionButton;
class TRestOrderItemButton;

// One layout of a bill's line buttons: the new lines course by course, highest course
// on top, each sub-group drawn together; then the lines already sent, in one block;
// blocks apart by a rule.
class TOrderButtonsLayout {
public:
    explicit TOrderButtonsLayout(TFrameOrder& aFrame);
    void Run();

private:
    struct TEntry {
        const TBillLine* Line;
        TRestOrderItemButton* Button;
        TRestActionButton* MoveOne;
        TRestActionButton* MoveAll;
        bool Placed = false;
    };

    // Places the matching buttons not yet placed, in creation order; returns how many.
    int DrawButtons(bool aNew, bool aFirstSpace, std::optional<int> aIDGroup,
                    std::optional<int> aIDSubGroup, bool aUnderSubGroupHead = false);
    void Place(TEntry& aEntry);
    std::vector<int> CoursesDescending(bool aNew) const;

    TFrameOrder& fFrame;
    std::vector<TEntry> fEntries; // in the order the buttons were made
    int fHeight;
    int fSpace;
    int fWorkWidth = 0;
    int fButtonWidth = 0;
    int fTop = 0;
    bool fAnyPlaced = false;
};
