#pragma once

#include "data/Data.h"
#include "prints/BillView.h"

// A bill's lines and discounts copied out of the list they live in. Tickets read the copy
// while a print waits: a notification may reload the list itself meanwhile.
class TBillCopy {
public:
    explicit TBillCopy(const TBillView& aBill);

    const TBillView& View() const { return fView; }
    // Every line counts as not sent yet: tickets printed at payment take them all.
    void MarkAllNew();

private:
    TOwningList<TBaseDataOrderItem> fItems;
    TOwningList<TDataDiscount> fDiscounts;
    TBillView fView;
};
