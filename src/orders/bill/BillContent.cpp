/*
 * Holds the lines, desk discounts and note a bill shows, and applies the waiter's operations to
 * them. Load rebuilds everything from a server snapshot, keying each server line by its server id;
 * Apply dispatches on the operation kind, and each handler finds its line by key and returns
 * false, having changed nothing, when it cannot act. New or re-added lines go through AddLocal,
 * which merges them into an equal line of this terminal or puts them first, so a split or re-added
 * line may end up under another key. The counters come from the bill, so sub-groups drawn here
 * stay unique across operations.
 */
#include "orders/bill/BillContent.h"

#include <algorithm>

namespace {

using TKind = TBillOperation::TKind;

// Only these two discount types are worked out again by RecountDiscount when a line's count
// changes.
bool HasCountedDiscount(const TBaseDataOrderItem& aLine) {
    return aLine.DiscountType == u"%" || aLine.DiscountType == u"$";
}

void GiveDiscount(TBaseDataOrderItem& aLine, const QString& aType, Extended aValue, int aUserID) {
    aLine.DiscountType = aType;
    aLine.Discount = aValue;
    // RealDiscount is worked out only after type and value are set, since it derives from them.
    aLine.RealDiscount = aLine.GetRealDiscount();
    aLine.DiscountCreatedBy = aUserID;
}

void TakeDiscount(TBaseDataOrderItem& aLine) {
    aLine.DiscountType.clear();
    aLine.Discount = 0;
    aLine.RealDiscount = aLine.GetRealDiscount();
}

} // namespace

void RecountDiscount(TBaseDataOrderItem& aLine) {
    if (HasCountedDiscount(aLine))
        aLine.RealDiscount = aLine.GetRealDiscount();
}

void TBillContent::Load(const TDeskSnapshot& aSnapshot) {
    fLines.clear();
    fDiscounts.clear();
    // The server lists its lines oldest first; the bill shows the newest first.
    fLines.reserve(aSnapshot.Items.size());
    for (auto item = aSnapshot.Items.rbegin(); item != aSnapshot.Items.rend(); ++item) {
        auto line = std::make_unique<TBillLine>();
        CopyOrderLine(*line, **item);
        // The key is the server id, so a view's key for a server line stays valid across reloads.
        line->Key = (*item)->ID;
        fLines.push_back(std::move(line));
    }
    for (const auto& item : aSnapshot.Discounts) {
        auto discount = std::make_unique<TBillDiscount>();
        discount->Assign(item.get());
        discount->Key = item->ID;
        fDiscounts.push_back(std::move(discount));
    }
    fNote = aSnapshot.Note;
}

// The first line with the key, or null; callers take null as an operation that no longer applies.
TBillLine* TBillContent::Line(int aKey) const {
    for (const auto& line : fLines)
        if (line->Key == aKey)
            return line.get();
    return nullptr;
}

TBillDiscount* TBillContent::Discount(int aKey) const {
    for (const auto& discount : fDiscounts)
        if (discount->Key == aKey)
            return discount.get();
    return nullptr;
}

bool TBillContent::Apply(TBillOperation& aOperation, TBillCounters& aCounters) {
    switch (aOperation.Kind) {
    case TKind::AddProduct:
        return AddProduct(aOperation, aCounters);
    case TKind::RemoveNew:
        return RemoveNew(aOperation);
    case TKind::LineDiscount:
        return AddLineDiscount(aOperation);
    case TKind::RemoveLineDiscount:
        return RemoveLineDiscount(aOperation);
    case TKind::DeskDiscount:
        return AddDeskDiscount(aOperation);
    case TKind::RemoveDeskDiscount:
        return RemoveDeskDiscount(aOperation);
    case TKind::DeskNote:
        // A desk note always applies, replacing whatever note there was.
        fNote = aOperation.Text;
        return true;
    case TKind::LineNote:
        return SetLineNote(aOperation);
    }
    return false;
}

// A product added while a new line is checked joins that line's course and sub-group; the
// two get a new sub-group when the checked line had none.
bool TBillContent::AddProduct(TBillOperation& aOperation, TBillCounters& aCounters) {
    // The line is built from the operation's own copy, so each replay starts from the same line,
    // with none of its items sent.
    TBillLine line;
    CopyOrderLine(line, *aOperation.Line);
    line.Count = aOperation.Count;
    line.ClosedCount = 0;
    TBillLine* checked = aOperation.JoinKey != 0 ? Line(aOperation.JoinKey) : nullptr;
    // An exactly equal checked line is left alone: AddLocal merges the product into it when it is
    // local.
    if (checked && checked->IsNew() && !checked->IsExactlySame(line)) {
        line.IDGroup = checked->IDGroup;
        if (checked->IDSubGroupX == 0) {
            // The sub-group is drawn only on the first apply and kept in the operation, so a
            // replay reuses the same number instead of drawing a new one.
            if (aOperation.SubGroup == 0)
                aOperation.SubGroup = aCounters.NextSubGroup();
            checked->IDSubGroupX = aOperation.SubGroup;
        }
        line.IDSubGroupX = checked->IDSubGroupX;
    }
    // Key records where the items went, which the bill uses to join repeated additions.
    aOperation.Key = AddLocal(line, aOperation.NewKey);
    return true;
}

bool TBillContent::RemoveNew(const TBillOperation& aOperation) {
    TBillLine* line = Line(aOperation.Key);
    // The count must be above zero and no more than CountNew: with CountNew at 2, removing 3
    // fails, and removing 2 from a line of 3 leaves 1.
    if (!line || aOperation.Count <= 0 || aOperation.Count > line->CountNew())
        return false;
    line->Count -= aOperation.Count;
    RecountDiscount(*line);
    // A line emptied this way is removed; the pointer is not used after.
    if (line->Count == 0)
        Remove(line);
    return true;
}

// Count items of the line get the discount: all of them in place, fewer as a line of their
// own beside the rest.
bool TBillContent::AddLineDiscount(const TBillOperation& aOperation) {
    TBillLine* line = Line(aOperation.Key);
    if (!line)
        return false;
    // Asking for more items than the line has discounts the whole line.
    const Extended count = std::min(aOperation.Count, line->Count);
    if (count <= 0)
        return false;
    Extended value = aOperation.Value;
    // A fixed amount is capped at the unit price and a percentage at 100: 150 off a line priced 80
    // becomes 80.
    if (aOperation.Text == u"$")
        value = std::min(value, line->Price);
    else if (aOperation.Text == u"%")
        value = std::min(value, Extended(100));

    if (count == line->Count) {
        if (!line->IsLocal()) {
            // The server's line keeps its id: it is the same line with a discount.
            GiveDiscount(*line, aOperation.Text, value, aOperation.UserID);
            return true;
        }
        // A local line is removed and added again under its key, so it merges with an equal
        // discounted local line if one exists.
        TBillLine discounted;
        CopyOrderLine(discounted, *line);
        GiveDiscount(discounted, aOperation.Text, value, aOperation.UserID);
        const int key = line->Key;
        Remove(line);
        AddLocal(discounted, key);
        return true;
    }
    // Sent items move to the discounted part first: with 5 items, 3 of them sent, discounting 2
    // moves 2 sent items across and leaves 1 sent among the other 3.
    const Extended closed = std::min(count, line->ClosedCount);
    line->Count -= count;
    line->ClosedCount -= closed;
    RecountDiscount(*line);
    TBillLine discounted;
    CopyOrderLine(discounted, *line);
    // A zero id makes the split part a local line even when it is cut from a server line.
    discounted.ID = 0;
    discounted.Count = count;
    discounted.ClosedCount = closed;
    GiveDiscount(discounted, aOperation.Text, value, aOperation.UserID);
    // The new part takes the operation's NewKey unless it merges into an equal local line.
    AddLocal(discounted, aOperation.NewKey);
    return true;
}

bool TBillContent::RemoveLineDiscount(const TBillOperation& aOperation) {
    TBillLine* line = Line(aOperation.Key);
    if (!line || line->DiscountType.str().isEmpty())
        return false;
    // A server line loses the discount in place and keeps its id.
    if (!line->IsLocal()) {
        TakeDiscount(*line);
        return true;
    }
    // A local line is re-added so it can merge with an equal plain line.
    TBillLine plain;
    CopyOrderLine(plain, *line);
    TakeDiscount(plain);
    const int key = line->Key;
    Remove(line);
    AddLocal(plain, key);
    return true;
}

bool TBillContent::AddDeskDiscount(const TBillOperation& aOperation) {
    auto discount = std::make_unique<TBillDiscount>();
    discount->Key = aOperation.NewKey;
    discount->ProductCount = aOperation.Count;
    discount->DiscountType = aOperation.Text;
    discount->Discount = aOperation.Value;
    discount->CreatedBy = aOperation.UserID;
    discount->Exists = true;
    fDiscounts.push_back(std::move(discount));
    return true;
}

bool TBillContent::RemoveDeskDiscount(const TBillOperation& aOperation) {
    const auto found = std::find_if(fDiscounts.begin(), fDiscounts.end(),
                                    [&](const auto& item) { return item->Key == aOperation.Key; });
    // A discount no longer in the content makes the operation fail.
    if (found == fDiscounts.end())
        return false;
    fDiscounts.erase(found);
    return true;
}

// Only a line not yet sent takes a note: the kitchen has the others.
bool TBillContent::SetLineNote(const TBillOperation& aOperation) {
    TBillLine* line = Line(aOperation.Key);
    if (!line || !line->IsNew())
        return false;
    line->Note = aOperation.Text;
    return true;
}

int TBillContent::AddLocal(const TBaseDataOrderItem& aLine, int aKey) {
    // A line with no items adds nothing and returns key 0.
    if (aLine.Count == 0)
        return 0;
    // Lines the server holds stay as it holds them: joining two would lose one's id.
    const auto same = std::find_if(fLines.begin(), fLines.end(), [&](const auto& line) {
        return line->IsLocal() && line->IsExactlySame(aLine);
    });
    if (same != fLines.end()) {
        TBillLine& line = **same;
        // Counts and sent counts add up, and a discount that follows the count is worked out
        // again.
        line.Count += aLine.Count;
        line.ClosedCount += aLine.ClosedCount;
        RecountDiscount(line);
        const int key = line.Key;
        // When the counts cancel out, the merged line is removed and 0 is returned.
        if (line.Count == 0) {
            Remove(&line);
            return 0;
        }
        return key;
    }
    auto line = std::make_unique<TBillLine>();
    CopyOrderLine(*line, aLine);
    // A zero id keeps the line local; it goes first because the list is newest first.
    line->ID = 0;
    line->Key = aKey;
    fLines.insert(fLines.begin(), std::move(line));
    return aKey;
}

void TBillContent::Remove(const TBillLine* aLine) {
    // Lines are matched by address, so the caller's pointer dangles afterwards.
    std::erase_if(fLines, [aLine](const auto& line) { return line.get() == aLine; });
}

Extended TBillContent::GetRealAmount() const {
    Extended sum = 0;
    for (const auto& line : fLines)
        sum += line->Price * line->Count;
    return sum;
}

Extended TBillContent::GetRealDiscount(const TDataDiscount& aDiscount) const {
    // A percentage is taken of the gross amount before line discounts, so 10% of 250 is 25; any
    // other type counts as its value in crowns.
    return aDiscount.IsPercent() ? GetRealAmount() / 100 * aDiscount.Discount : aDiscount.Discount;
}
