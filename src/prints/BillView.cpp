/*
 * Builds a view of a bill from raw pointers into the bill's owning lists. The view is valid only
 * while those lists stay unchanged.
 */
#include "prints/BillView.h"

namespace {

template <class TLines, class TDiscounts>
TBillView ViewOf(const TLines& aLines, const TDiscounts& aDiscounts, const QString& aDeskName,
                 const QString& aNote) {
    TBillView view;
    for (const auto& line : aLines)
        view.Items.push_back(line.get());
    for (const auto& discount : aDiscounts)
        view.Discounts.push_back(discount.get());
    view.DeskName = aDeskName;
    view.Note = aNote;
    return view;
}

} // namespace

TBillView BillViewOf(const TBill& aBill) {
    return ViewOf(aBill.Lines(), aBill.Discounts(), aBill.DeskName(), aBill.Note());
}

TBillView BillViewOf(const TSentBill& aBill) {
    return ViewOf(aBill.Lines, aBill.Discounts, aBill.DeskName, aBill.Note);
}
