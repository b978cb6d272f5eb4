/*
 * Copies bill lines and discounts so that each keeps its key, and each line its exact price, on
 * top of what the record's own Assign copies.
 */
#include "orders/bill/BillLine.h"

void CopyOrderLine(TBaseDataOrderItem& aTarget, const TBaseDataOrderItem& aSource) {
    aTarget.Assign(&aSource);
    // Set again after Assign, whose copy rounds the price.
    aTarget.Price = aSource.Price;
}

void TBillLine::Assign(const TData* aData) {
    TDataOrderItem::Assign(aData);
    if (const auto* item = dynamic_cast<const TBaseDataOrderItem*>(aData))
        Price = item->Price;
    if (const auto* line = dynamic_cast<const TBillLine*>(aData))
        Key = line->Key;
}

void TBillDiscount::Assign(const TData* aData) {
    TDataDiscount::Assign(aData);
    if (const auto* discount = dynamic_cast<const TBillDiscount*>(aData))
        Key = discount->Key;
}
