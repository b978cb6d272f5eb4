/*
 * Deep-copies a bill's lines and discounts into owned lists and builds the view from pointers into
 * those copies. The view then stays valid while the source list is reloaded.
 */
#include "prints/BillCopy.h"

TBillCopy::TBillCopy(const TBillView& aBill) {
    fView.DeskName = aBill.DeskName;
    fView.Note = aBill.Note;
    for (const TBaseDataOrderItem* line : aBill.Items) {
        // Null entries are dropped, so the copy can hold fewer lines than the source.
        if (!line)
            continue;
        auto copy = CloneAs(*line);
        copy->Price = line->Price; // a record's Assign rounds the price
        fView.Items.push_back(copy.get());
        fItems.push_back(std::move(copy));
    }
    for (const TDataDiscount* discount : aBill.Discounts) {
        if (!discount)
            continue;
        auto copy = CloneAs(*discount);
        fView.Discounts.push_back(copy.get());
        fDiscounts.push_back(std::move(copy));
    }
}

void TBillCopy::MarkAllNew() {
    for (const auto& line : fItems)
        line->ClosedCount = 0;
}
