/*
 * Keeps one bill's lines, each owned by the list with the newest first, together with its table
 * discounts and note, and keeps the frame's line buttons in step with them. A product enters
 * through Add by ID, which builds a line and passes it to the Add that either merges it into an
 * exactly equal line or inserts it with new buttons. A discount on part of a line splits off a
 * discounted copy, and that copy goes through the same Add. Edits hold a TEdit, so the change hook
 * runs once, when the outermost edit ends, even across nested calls; Clear, ClearClosedOnly and
 * ClearChanged hold none, so reloads and sends do not fire it. Sums use each line's price × count
 * less its stored RealDiscount, and table discounts are recomputed from the lines on every read.
 */
#include "screens/order/ListOrderItems.h"

#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/order/BillProduct.h"
#include "screens/order/FrameOrder.h"
#include "screens/order/OrderButtonsLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Only "%" and "$" discounts depend on the number of items; any other discount type is left as it
// was stored.
bool HasCountedDiscount(const TBaseDataOrderItem& aLine) {
    return aLine.DiscountType == u"%" || aLine.DiscountType == u"$";
}

// A discount given per item follows the line's count.
void RecountDiscount(TFrameDataOrderItem& aLine) {
    // Setting the real discount from GetRealDiscount recomputes it for the line's current count
    // after a merge or a split has changed that count.
    if (HasCountedDiscount(aLine))
        aLine.SetRealDiscount(aLine.GetRealDiscount());
}

} // namespace

TListOrderItems::TListOrderItems(TFrameOrder& aFrame) : fFrame(aFrame) {}

TListOrderItems::~TListOrderItems() = default;

// TEdit objects nest, for example Add by ID calling Add with a line. Each one raises the depth and
// each one lowers it, so only the outermost destructor sees zero and runs the hook.
TListOrderItems::TEdit::~TEdit() {
    if (--fList.fEditDepth == 0 && fList.fChangeHook)
        fList.fChangeHook();
}

void TListOrderItems::SetDiscountsChanged() {
    // Holds an edit only so that the hook runs; the discounts themselves were changed by the
    // caller.
    const TEdit edit(*this);
    fChanged = true;
}

void TListOrderItems::LineEdited() {
    // Marks nothing as changed: the edited field already belongs to a line, and the hook only has
    // to redraw.
    const TEdit edit(*this);
}

bool TListOrderItems::Add(int aProductID, Extended aCount, Extended aClosedCount, bool aIsHalf,
                          bool aIsTransfer) {
    const TEdit edit(*this);
    TDataProduct product;
    // Falls back to the negated ID, which is how a half portion's line stores its product ID (see
    // the line built below).
    const bool found =
        FindBillProduct(aProductID, product) || FindBillProduct(-aProductID, product);
    if (!found && !aIsTransfer)
        return false;
    // A count that is not positive would take items off lines already sent.
    const Extended count = RoundToEven(aCount * 1000) / 1000;
    if (count <= 0)
        return false;
    const Extended value = count * product.GetPrice(false, false);
    // Asks only when the added value reaches 10000. Refusing the dialog adds nothing and returns
    // false.
    if (value >= 10000 && !ConfirmLargeAdd(value))
        return false;

    // The candidate exists only to find an equal line to merge into. It is never stored itself.
    TDataOrderItem candidate;
    candidate.IDProduct = aProductID;
    candidate.Name = aIsHalf ? QStringLiteral("1/2 ") + product.Name.str() : product.Name.str();
    candidate.Price = product.GetPrice(false, aIsHalf);
    candidate.IDGroup = fFrame.GetGroup();
    candidate.Count = count;
    candidate.ClosedCount = aClosedCount;
    // Must come before the search below, so that a product joining a checked line's sub-group
    // merges only with a line of that same sub-group.
    AssignSubGroup(candidate);

    const auto same = std::find_if(fItems.begin(), fItems.end(), [&](const auto& line) {
        return line->IsExactlySame(candidate);
    });
    if (same != fItems.end()) {
        (*same)->SetCount((*same)->Count + count);
        (*same)->SetClosedCount((*same)->ClosedCount + aClosedCount);
        // The merge changes an existing line in place, so only the summary is refreshed here. The
        // buttons are not laid out again.
        fChanged = true;
        fFrame.RefreshFrameSummary();
        return true;
    }

    TFrameDataOrderItem line;
    // A half portion is stored under the negative product ID, whatever the sign of the ID passed
    // in.
    line.IDProduct = aIsHalf ? -std::abs(aProductID) : aProductID;
    line.Name = product.Name;
    line.IDGroup = candidate.IDGroup;
    line.IDSubGroupX = candidate.IDSubGroupX;
    line.Count = count;
    line.ClosedCount = aClosedCount;
    line.InStocks = 0;
    line.IsHalf = aIsHalf;
    line.Price = product.GetPrice(false, aIsHalf);
    line.ViewPriceNormal();
    // The new line has no equal line, because the search above failed, so this call inserts it and
    // lays the buttons out again.
    Add(line, false, true);
    return true;
}

bool TListOrderItems::ConfirmLargeAdd(Extended aValue) const {
    // Builds the confirmation text with the value formatted as a price.
    const QString text = QStringLiteral("Přidáváte za hodnotu ") + DisplayPrice(aValue) +
                         QStringLiteral(". Opravdu chcete přidat takové množství?");
    return MessageBox::Confirm(&fFrame, text, QMessageBox::Yes | QMessageBox::Abort) ==
           QMessageBox::Yes;
}

// A product added while a new line is checked joins that line's course and sub-group.
void TListOrderItems::AssignSubGroup(TBaseDataOrderItem& aCandidate) {
    // Returns early when no line is checked, when the checked line has already been sent, or when
    // the checked line is the same line, so the candidate keeps its own course and sub-group.
    TFrameDataOrderItem* checked = fFrame.GetSelectedOrderItem();
    if (!checked || !checked->IsNew() || checked->IsExactlySame(aCandidate))
        return;
    aCandidate.IDGroup = checked->IDGroup;
    // A checked line without a sub-group gets a fresh sub-group number. The same number is stored
    // on that line as well, so the two lines are drawn together.
    if (checked->IDSubGroupX != 0) {
        aCandidate.IDSubGroupX = checked->IDSubGroupX;
        return;
    }
    aCandidate.IDSubGroupX = fFrame.GetNextSubGroup();
    checked->SetSeskupeni(aCandidate.IDSubGroupX);
}

void TListOrderItems::Add(const TBaseDataOrderItem& aItem, bool aChecked, bool aAutoRedrawButtons) {
    const TEdit edit(*this);
    // A zero count changes no line, but the summary is still refreshed.
    if (aItem.Count != 0) {
        const auto same = std::find_if(fItems.begin(), fItems.end(), [&](const auto& line) {
            return line->IsExactlySame(aItem);
        });
        if (same != fItems.end()) {
            TFrameDataOrderItem& line = **same;
            // A negative count takes items away. When the line reaches 0 it is removed together
            // with its buttons.
            line.SetCount(line.Count + aItem.Count);
            line.SetClosedCount(line.ClosedCount + aItem.ClosedCount);
            RecountDiscount(line);
            if (line.Count == 0)
                RemoveLine(&line);
        } else {
            auto line = std::make_unique<TFrameDataOrderItem>();
            CopyOrderLine(*line, aItem);
            TFrameDataOrderItem& added = *line;
            // Inserted at the front, which keeps the list newest first. The reference taken above
            // stays valid after the unique_ptr is moved into the list.
            fItems.insert(fItems.begin(), std::move(line));
            fFrame.CreateItemButtons(added, aChecked);
        }
        if (aAutoRedrawButtons)
            RepaintButtons();
        fChanged = true;
    }
    fFrame.RefreshFrameSummary();
}

// Pointer identity comes first, so a caller holding one of this list's own lines always gets that
// exact line even if another line compares equal to it.
TFrameDataOrderItem* TListOrderItems::Resolve(const TBaseDataOrderItem& aItem) const {
    for (const auto& line : fItems)
        if (line.get() == &aItem)
            return line.get();
    return Find(aItem);
}

void TListOrderItems::Update(TFrameDataOrderItem& aItem) {
    const TEdit edit(*this);
    TFrameDataOrderItem* line = Resolve(aItem);
    if (!line)
        return;
    // A line with items left only has its button refreshed. A line of count 0 is removed and the
    // buttons are laid out again.
    if (line->Count != 0) {
        line->UpdateButton();
        return;
    }
    RemoveLine(line);
    fChanged = true;
    RepaintButtons();
}

// Uses IsSame, not the exact match that Add uses for merging, and returns the first line that
// matches.
TFrameDataOrderItem* TListOrderItems::Find(const TBaseDataOrderItem& aOrderItem) const {
    for (const auto& line : fItems)
        if (line->IsSame(aOrderItem))
            return line.get();
    return nullptr;
}

void TListOrderItems::DeleteItem(const TBaseDataOrderItem& aItem) {
    const TEdit edit(*this);
    const auto same = std::find_if(fItems.begin(), fItems.end(),
                                   [&](const auto& line) { return line->IsExactlySame(aItem); });
    if (same == fItems.end())
        return;
    RemoveLine(same->get());
    fChanged = true;
    RepaintButtons();
}

// The frame drops the line's buttons while the line still exists. After the erase, the line object
// is destroyed.
void TListOrderItems::RemoveLine(const TFrameDataOrderItem* aLine) {
    const auto it = std::find_if(fItems.begin(), fItems.end(),
                                 [aLine](const auto& line) { return line.get() == aLine; });
    if (it == fItems.end())
        return;
    fFrame.RemoveItemButtons(**it);
    fItems.erase(it);
}

bool TListOrderItems::Changed() const {
    // A line whose count differs from its sent (closed) count has unsent items, so the bill counts
    // as changed even when the flag is clear.
    return fChanged || std::any_of(fItems.begin(), fItems.end(), [](const auto& line) {
               return line->Count != line->ClosedCount;
           });
}

// Marks every line as fully sent by setting its closed count to its count; Changed then stays
// false until the next edit.
void TListOrderItems::ClearChanged() {
    fChanged = false;
    for (const auto& line : fItems)
        if (line->ClosedCount != line->Count)
            line->SetClosedCount(line->Count);
}

// Removes every button before the lines are destroyed, then clears dividers, table discounts and
// note. The hook does not run.
void TListOrderItems::Clear() {
    for (const auto& line : fItems)
        fFrame.RemoveItemButtons(*line);
    fItems.clear();
    fFrame.ClearDividers();
    fDiscounts.clear();
    fNote.clear();
    fChanged = false;
    fFrame.RefreshFrameSummary();
}

void TListOrderItems::ClearClosedOnly() {
    const auto fromServer = [](const TFrameDataOrderItem& line) {
        // A line counts as loaded from the server when it has a nonzero ID. The ID is read from
        // the line's button when the line has one.
        return (line.ButtonItem ? line.ButtonItem->OrderItem().ID : line.ID) != 0;
    };
    for (const auto& line : fItems)
        if (fromServer(*line))
            fFrame.RemoveItemButtons(*line);
    // The buttons were removed in the loop above, while the lines still existed.
    std::erase_if(fItems, [&](const auto& line) { return fromServer(*line); });
    fChanged = false;
    fFrame.RefreshFrameSummary();
}

void TListOrderItems::RepaintButtons() {
    TOrderButtonsLayout(fFrame, *this).Run();
}

void TListOrderItems::SetNote(const QString& aValue) {
    const TEdit edit(*this);
    // Marks the bill changed only for a different note, but the note display is refreshed either
    // way.
    if (aValue != fNote) {
        fNote = aValue;
        fChanged = true;
    }
    fFrame.RefreshFrameNote();
}

TDataDiscount* TListOrderItems::GetDiscount(int AId) const {
    const int index = GetDiscountIndex(AId);
    return index < 0 ? nullptr : fDiscounts[index].get();
}

int TListOrderItems::GetDiscountIndex(int AId) const {
    for (int i = 0; i < static_cast<int>(fDiscounts.size()); ++i)
        if (fDiscounts[i]->ID == AId)
            return i;
    return -1;
}

// Records the current user as the discount's author and stores the line's recomputed real
// discount.
void TListOrderItems::ApplyLineDiscount(TFrameDataOrderItem& aLine, const QString& aDiscountType,
                                        Extended aDiscount) const {
    aLine.DiscountType = aDiscountType;
    aLine.Discount = aDiscount;
    aLine.RealDiscount = aLine.GetRealDiscount();
    aLine.DiscountCreatedBy = GetUser().ID;
}

void TListOrderItems::AddDiscount(const TBaseDataOrderItem* aOrderItem, Extended aProductCount,
                                  const QString& aDiscountType, Extended aDiscount) {
    const TEdit edit(*this);
    // Without a line, the discount applies to the whole table and its amount is worked out from
    // the current lines.
    if (!aOrderItem) {
        TDataDiscount discount;
        discount.ProductCount = aProductCount;
        discount.DiscountType = aDiscountType;
        discount.Discount = aDiscount;
        discount.CreatedBy = GetUser().ID;
        GetRealDiscount(discount);
        AddDiscount(discount);
        return;
    }
    TFrameDataOrderItem* line = Resolve(*aOrderItem);
    if (!line)
        return;
    // Caps the discounted count at the line's count: 5 discounted items on a line of 3 discount
    // the whole line, and a count of 0 or less does nothing.
    const Extended count = std::min(aProductCount, line->Count);
    if (count <= 0)
        return;
    // A "$" discount is capped at the line's price, and a "%" discount at 100.
    if (aDiscountType == u"$")
        aDiscount = std::min(aDiscount, line->Price);
    else if (aDiscountType == u"%")
        aDiscount = std::min(aDiscount, Extended(100));

    TFrameDataOrderItem discounted;
    CopyOrderLine(discounted, *line);
    // A whole-line discount replaces the line with a discounted copy that keeps the line's ID.
    if (count == line->Count) {
        ApplyLineDiscount(discounted, aDiscountType, aDiscount);
        RemoveLine(line);
        fChanged = true;
    } else {
        // Sent items are taken first. For a line of 5 items with 3 sent, discounting 2 leaves a
        // line of 3 with 1 sent, and a new line of 2 with 2 sent.
        const Extended closed = std::min(count, line->ClosedCount);
        line->SetCount(line->Count - count);
        line->SetClosedCount(line->ClosedCount - closed);
        RecountDiscount(*line);
        Update(*line);
        // The split part has not been stored yet, so it gets ID 0.
        discounted.ID = 0;
        discounted.Count = count;
        discounted.ClosedCount = closed;
        ApplyLineDiscount(discounted, aDiscountType, aDiscount);
    }
    // Goes through the merging Add, so the copy joins an existing line that carries exactly the
    // same discount if there is one.
    Add(discounted, false, true);
}

void TListOrderItems::AddDiscount(const TDataDiscount& aDiscount) {
    const TEdit edit(*this);
    // Keeps its own copy of the discount; the caller's object is not kept.
    fDiscounts.push_back(CloneAs(aDiscount));
    fChanged = true;
    fFrame.RefreshFrameSummary();
}

void TListOrderItems::RemoveDiscount(const TDataDiscount& aDiscount) {
    const TEdit edit(*this);
    const int index = GetDiscountIndex(aDiscount.ID);
    if (index < 0)
        return;
    fDiscounts.erase(fDiscounts.begin() + index);
    fChanged = true;
    fFrame.RefreshFrameSummary();
}

void TListOrderItems::RemoveProductDiscount(const TBaseDataOrderItem& aOrderItem) {
    const TEdit edit(*this);
    TFrameDataOrderItem* line = Resolve(aOrderItem);
    if (!line)
        return;
    // Rebuilds the line without a discount and adds it back, so it can merge with an equal line
    // that has no discount.
    TFrameDataOrderItem plain;
    CopyOrderLine(plain, *line);
    plain.DiscountType.clear();
    plain.Discount = 0;
    plain.RealDiscount = plain.GetRealDiscount();
    RemoveLine(line);
    fChanged = true;
    Add(plain, false, true);
}

Extended TListOrderItems::GetRealDiscount(TDataDiscount& aDiscount) const {
    // A percent discount is taken from the price before any discount: 10 % of 500 gives 50. Any
    // other discount counts at its face value.
    aDiscount.RealDiscount =
        aDiscount.IsPercent() ? GetRealAmount() / 100 * aDiscount.Discount : aDiscount.Discount;
    return aDiscount.RealDiscount;
}

Extended TListOrderItems::GetSumDiscountOnProducts() const {
    Extended sum = 0;
    for (const auto& line : fItems)
        sum += line->RealDiscount;
    return sum;
}

Extended TListOrderItems::GetSumDiscountOnDesk() const {
    Extended sum = 0;
    // Each read recomputes every table discount and stores the result on it.
    for (const auto& discount : fDiscounts)
        sum += GetRealDiscount(*discount);
    return sum;
}

Extended TListOrderItems::GetSumDiscount() const {
    return GetSumDiscountOnProducts() + GetSumDiscountOnDesk();
}

Extended TListOrderItems::GetRealAmount() const {
    Extended sum = 0;
    for (const auto& line : fItems)
        sum += line->Price * line->Count;
    return sum;
}

Extended TListOrderItems::GetFullPrice() const {
    Extended lines = 0;
    for (const auto& line : fItems)
        lines += line->Price * line->Count - line->RealDiscount;
    // The lines and the table discounts are rounded separately: lines of 249.6 and a table
    // discount of 10.4 give 250 − 10 = 240.
    return RoundToEven(lines) - RoundToEven(GetSumDiscountOnDesk());
}

Extended TListOrderItems::GetSumPrizes(bool aOnlyChecked) const {
    Extended sum = 0;
    for (const auto& line : fItems)
        if (!aOnlyChecked || (line->ButtonItem && line->ButtonItem->Checked()))
            sum += line->Price * line->Count - line->RealDiscount;
    return sum - GetSumDiscountOnDesk();
}

void TListOrderItems::ViewPricesTakeAway() {
    for (const auto& line : fItems)
        line->ViewPriceTakeAway();
}

void TListOrderItems::ViewPricesNormal() {
    for (const auto& line : fItems)
        line->ViewPriceNormal();
}
