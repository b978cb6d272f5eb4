/*
 * Keeps a table's bill as a base snapshot from the server plus a list of the waiter's operations,
 * and rebuilds what is shown by loading the base into a TBillContent and applying each operation
 * in order. Each waiter action builds one operation and passes it to Record, which applies it to
 * the shown content first and only then keeps it, joining repeated additions of a product into
 * one. Load, OperationsTaken and Restore replace the base or the list and call Replay, which drops
 * operations that no longer apply once a server load has happened. Recount then reprices lines and
 * desk discounts, and the signals tell views what changed.
 */
#include "orders/bill/Bill.h"

#include "orders/bill/BillProduct.h"
#include "records/DataUser.h"

#include <algorithm>
#include <cstdlib>

namespace {

using TKind = TBillOperation::TKind;

// Deep copy for the const Load: the snapshot's items and discounts are owned pointers, so each one
// is copied into a new object, the items through CopyOrderLine to keep their exact price.
void CopySnapshot(TDeskSnapshot& aTarget, const TDeskSnapshot& aSource) {
    aTarget.Items.clear();
    for (const auto& item : aSource.Items) {
        auto copy = std::make_unique<TDataOrderItem>();
        CopyOrderLine(*copy, *item);
        aTarget.Items.push_back(std::move(copy));
    }
    aTarget.Discounts.clear();
    for (const auto& discount : aSource.Discounts)
        aTarget.Discounts.push_back(CloneAs(*discount));
    aTarget.Note = aSource.Note;
    aTarget.Revision = aSource.Revision;
}

} // namespace

TBill::TBill(QObject* aParent) : QObject(aParent) {}

TBill::~TBill() = default;

void TBill::SetDesk(const TDataDesk* aDesk) {
    // The desk is cloned, so the caller's object may go away; a null desk leaves the bill with no
    // table, and Record then refuses every operation.
    fDesk = aDesk ? CloneAs(*aDesk) : nullptr;
    // A new table starts from an empty, unloaded base with no operations and fresh counters, so
    // local keys count from -1 again.
    fBase = TDeskSnapshot();
    fLoaded = false;
    fOperations.clear();
    ++fOperationsEpoch;
    fCounters = TBillCounters();
    fContent.Load(fBase);
    emit OperationsChanged();
    emit ContentChanged();
}

std::vector<TBillOperation> TBill::Load(const TDeskSnapshot& aSnapshot) {
    TDeskSnapshot copy;
    CopySnapshot(copy, aSnapshot);
    return Load(std::move(copy));
}

std::vector<TBillOperation> TBill::Load(TDeskSnapshot&& aSnapshot) {
    fBase = std::move(aSnapshot);
    fLoaded = true;
    // The course counter is rebuilt by CountCourses from the loaded lines after the replay; it
    // starts from 0 so only those lines decide it.
    fCounters.Group = 0;
    std::vector<TBillOperation> dropped = Replay();
    CountCourses();
    // Replay always bumps the epoch, but the operation list itself only changed when something was
    // dropped.
    if (!dropped.empty())
        emit OperationsChanged();
    emit ContentChanged();
    return dropped;
}

void TBill::OperationsTaken(int aRevision) {
    TDeskSnapshot taken;
    // The server's lines come oldest first.
    for (auto line = Lines().rbegin(); line != Lines().rend(); ++line) {
        auto item = std::make_unique<TDataOrderItem>();
        CopyOrderLine(*item, **line);
        // Every item counts as closed, so the new base shows each line as sent.
        item->ClosedCount = item->Count;
        taken.Items.push_back(std::move(item));
    }
    for (const auto& discount : Discounts())
        taken.Discounts.push_back(CloneAs<TDataDiscount>(*discount));
    taken.Note = Note();
    // The new base is built from what the bill already shows, not from a server reply; only its
    // revision comes from the caller.
    taken.Revision = aRevision;
    fBase = std::move(taken);
    fLoaded = true;
    // With the operations cleared, Replay only loads the new base into the shown content; nothing
    // can be dropped, so its result is ignored.
    fOperations.clear();
    Replay();
    emit OperationsChanged();
    emit ContentChanged();
}

std::vector<TBillOperation> TBill::Restore(std::vector<TBillOperation> aOperations) {
    // The key counter moves below the lowest negative key in the journal, so NextLocalKey cannot
    // hand out a key already in use: with keys -1 and -3 in the journal and the counter at 0, it
    // becomes -3 and the next key is -4.
    for (const TBillOperation& operation : aOperations)
        for (const int key : {operation.Key, operation.NewKey})
            if (key < 0)
                fCounters.LastLocalKey = std::min(fCounters.LastLocalKey, key);
    // The journal's operations go after any already held and are played with them from the base.
    fOperations.insert(fOperations.end(), std::make_move_iterator(aOperations.begin()),
                       std::make_move_iterator(aOperations.end()));
    std::vector<TBillOperation> dropped = Replay();
    emit OperationsChanged();
    emit ContentChanged();
    return dropped;
}

std::vector<TBillOperation> TBill::Replay() {
    // Every replay rebuilds the list, so a journal that keys its kept texts on the epoch knows
    // they may be stale.
    ++fOperationsEpoch;
    fContent.Load(fBase);
    std::vector<TBillOperation> kept;
    std::vector<TBillOperation> dropped;
    for (TBillOperation& operation : fOperations) {
        // Apply may write into the operation (the key its line went to, a sub-group it drew), and
        // the operation is kept with those values so later replays reproduce them. Before the
        // first server load a failing operation is kept, not dropped, since the base is still
        // empty.
        if (fContent.Apply(operation, fCounters) || !fLoaded)
            kept.push_back(std::move(operation));
        else
            dropped.push_back(std::move(operation));
    }
    fOperations = std::move(kept);
    Recount();
    return dropped;
}

void TBill::Recount() {
    // Lines are repriced only after PriceAll has chosen a mode; until then each line keeps the
    // price it was loaded or added with.
    if (fPricedTakeAway)
        for (const auto& line : fContent.Lines())
            PriceLine(*line, *fPricedTakeAway);
    // A desk discount's amount depends on every line, so it is worked out after the lines are
    // final.
    for (const auto& discount : fContent.Discounts())
        discount->RealDiscount = fContent.GetRealDiscount(*discount);
}

// As the bill always did after a reload: a course above every course it holds, and
// sub-groups above theirs.
void TBill::CountCourses() {
    // Only the loaded lines decide the course; the sub-group counter only ever rises from what it
    // already held.
    int group = 0;
    for (const auto& line : Lines()) {
        if (line->IDGroup > group)
            group = line->IDGroup + 1;
        if (line->IDSubGroupX > fCounters.SubGroup)
            fCounters.SubGroup = line->IDSubGroupX + 1;
    }
    fCounters.Group = group;
}

bool TBill::Record(TBillOperation aOperation) {
    if (!fDesk)
        return false;
    // The operation is applied to the shown content before it is kept, so a refused operation
    // leaves no trace in the list.
    if (!fContent.Apply(aOperation, fCounters))
        return false;
    // Tapping one product again and again makes one operation, not one a tap.
    if (!JoinEarlierAddition(aOperation))
        fOperations.push_back(std::move(aOperation));
    Recount();
    emit OperationsChanged();
    emit ContentChanged();
    return true;
}

bool TBill::JoinEarlierAddition(const TBillOperation& aOperation) {
    // Apply has set Key to the line the product went to: equal to NewKey when it made a new line,
    // 0 when it came to nothing, another key when it merged into an equal line of this terminal.
    const int line = aOperation.Key;
    if (aOperation.Kind != TKind::AddProduct || line == 0 || line == aOperation.NewKey)
        return false;
    for (auto earlier = fOperations.rbegin(); earlier != fOperations.rend(); ++earlier) {
        // The earlier addition that made this line takes the count; its Stamp is raised because
        // the operation itself has changed.
        if (earlier->Kind == TKind::AddProduct && earlier->NewKey == line && earlier->Key == line) {
            earlier->Count += aOperation.Count;
            ++earlier->Stamp;
            return true;
        }
        // Played again with more items, this addition would change what came after it.
        if (earlier->Key == line || earlier->JoinKey == line || earlier->NewKey == line)
            return false;
    }
    return false;
}

bool TBill::AddProduct(int aProductID, Extended aCount, bool aIsHalf, int aCheckedKey) {
    TDataProduct product;
    // A product may be found under its id or under the negated id.
    if (!FindBillProduct(aProductID, product) && !FindBillProduct(-aProductID, product))
        return false;
    // A count that is not positive would take items off lines already sent.
    const Extended count = RoundToEven(aCount * 1000) / 1000;
    if (count <= 0)
        return false;
    auto line = std::make_shared<TBillLine>();
    // A half portion is marked by a negative product id as well as by IsHalf.
    line->IDProduct = aIsHalf ? -std::abs(aProductID) : aProductID;
    line->Name = product.Name;
    // The line belongs to the current course, which NewCourse raises.
    line->IDGroup = fCounters.Group;
    line->Count = count;
    line->IsHalf = aIsHalf;
    line->Price = product.GetPrice(false, aIsHalf);
    // Priced for eating in; Recount reprices it once PriceAll has chosen take-away.
    PriceLine(*line, false);
    TBillOperation operation;
    operation.Kind = TKind::AddProduct;
    // The key is drawn even if Record then refuses the operation, so local keys may skip a number.
    operation.NewKey = fCounters.NextLocalKey();
    operation.JoinKey = aCheckedKey;
    operation.Line = std::move(line);
    operation.Count = count;
    return Record(std::move(operation));
}

bool TBill::RemoveNew(int aKey, Extended aCount) {
    TBillOperation operation;
    operation.Kind = TKind::RemoveNew;
    operation.Key = aKey;
    operation.Count = aCount;
    return Record(std::move(operation));
}

bool TBill::AddLineDiscount(int aKey, Extended aCount, const QString& aType, Extended aValue) {
    TBillOperation operation;
    operation.Kind = TKind::LineDiscount;
    operation.Key = aKey;
    operation.NewKey = fCounters.NextLocalKey();
    operation.Count = aCount;
    // Line discount types are cut to five characters, desk discount types to ten.
    operation.Text = aType.left(5);
    operation.Value = aValue;
    operation.UserID = GetUser().ID;
    return Record(std::move(operation));
}

bool TBill::RemoveLineDiscount(int aKey) {
    TBillOperation operation;
    operation.Kind = TKind::RemoveLineDiscount;
    operation.Key = aKey;
    return Record(std::move(operation));
}

bool TBill::AddDeskDiscount(const QString& aType, Extended aValue, Extended aProductCount) {
    // A desk discount of zero or less is refused before any key is drawn.
    if (aValue <= 0)
        return false;
    TBillOperation operation;
    operation.Kind = TKind::DeskDiscount;
    operation.NewKey = fCounters.NextLocalKey();
    operation.Count = aProductCount;
    operation.Text = aType.left(10);
    operation.Value = aValue;
    operation.UserID = GetUser().ID;
    return Record(std::move(operation));
}

bool TBill::RemoveDeskDiscount(int aKey) {
    TBillOperation operation;
    operation.Kind = TKind::RemoveDeskDiscount;
    operation.Key = aKey;
    return Record(std::move(operation));
}

bool TBill::SetNote(const QString& aNote) {
    if (aNote == Note())
        return false;
    TBillOperation operation;
    operation.Kind = TKind::DeskNote;
    operation.Text = aNote;
    return Record(std::move(operation));
}

bool TBill::SetLineNote(int aKey, const QString& aNote) {
    const TBillLine* line = Line(aKey);
    // A missing line or an unchanged note records nothing; whether the line may take a note at all
    // is decided when the content applies it.
    if (!line || line->Note.str() == aNote)
        return false;
    TBillOperation operation;
    operation.Kind = TKind::LineNote;
    operation.Key = aKey;
    operation.Text = aNote;
    return Record(std::move(operation));
}

Extended TBill::GetSumDiscountOnProducts() const {
    Extended sum = 0;
    for (const auto& line : Lines())
        sum += line->RealDiscount;
    return sum;
}

Extended TBill::GetSumDiscountOnDesk() const {
    Extended sum = 0;
    // Desk discounts are worked out again from the current lines rather than read from their
    // stored RealDiscount.
    for (const auto& discount : Discounts())
        sum += fContent.GetRealDiscount(*discount);
    return sum;
}

Extended TBill::GetSumDiscount() const {
    return GetSumDiscountOnProducts() + GetSumDiscountOnDesk();
}

Extended TBill::GetFullPrice() const {
    Extended lines = 0;
    for (const auto& line : Lines())
        lines += line->Price * line->Count - line->RealDiscount;
    // The net lines and the desk discounts are each rounded before the difference is taken: lines
    // netting 120.4 and desk discounts of 20.4 give 120 - 20 = 100.
    return RoundToEven(lines) - RoundToEven(GetSumDiscountOnDesk());
}

Extended TBill::GetSumPrizes(const std::function<bool(const TBillLine&)>& aOnly) const {
    Extended sum = 0;
    for (const auto& line : Lines())
        if (!aOnly || aOnly(*line))
            sum += line->Price * line->Count - line->RealDiscount;
    // The whole desk discount is taken off even when aOnly leaves out some lines.
    return sum - GetSumDiscountOnDesk();
}

void TBill::PriceAll(bool aIsTakeAway) {
    // The mode is kept, so every later Replay reprices with it too.
    fPricedTakeAway = aIsTakeAway;
    Recount();
    emit ContentChanged();
}
