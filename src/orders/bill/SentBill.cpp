/*
 * Builds a TSentBill from a bill: its desk name, its note, and a clone of each of its lines and
 * discounts, kept in the bill's order.
 */
#include "orders/bill/SentBill.h"

#include "orders/bill/Bill.h"

TSentBill CopyOfBill(const TBill& aBill) {
    TSentBill copy;
    copy.DeskName = aBill.DeskName();
    for (const auto& line : aBill.Lines())
        copy.Lines.push_back(CloneAs(*line));
    for (const auto& discount : aBill.Discounts())
        copy.Discounts.push_back(CloneAs(*discount));
    copy.Note = aBill.Note();
    return copy;
}
