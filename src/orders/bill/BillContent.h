#pragma once

#include "orders/bill/BillLine.h"
#include "orders/bill/BillOperation.h"
#include "orders/bill/DeskSnapshot.h"

#include <QString>

// The numbers a bill hands out: courses, sub-groups and the keys of its own lines.
struct TBillCounters {
    int Group = 0;
    int SubGroup = 0;
    int LastLocalKey = 0; // keys of lines made here count down from -1

    int NextSubGroup() { return ++SubGroup; }
    int NextLocalKey() { return --LastLocalKey; }
};

// What a bill shows: its lines (the newest first), the discounts on the whole bill and the
// note, and the edits the waiter's operations make of them. An operation whose line is gone
// no longer applies.
class TBillContent {
public:
    // The server's content: its lines, newest first, each known by its server id.
    void Load(const TDeskSnapshot& aSnapshot);
    // False, and nothing changed, when the operation no longer applies.
    bool Apply(TBillOperation& aOperation, TBillCounters& aCounters);

    const TOwningList<TBillLine>& Lines() const { return fLines; }
    TOwningList<TBillLine>& Lines() { return fLines; }
    TBillLine* Line(int aKey) const;
    const TOwningList<TBillDiscount>& Discounts() const { return fDiscounts; }
    TBillDiscount* Discount(int aKey) const;
    const QString& Note() const { return fNote; }

    // Price × count of every line, before any discount.
    Extended GetRealAmount() const;
    // A discount on the whole bill in crowns: a percentage is taken of the gross amount.
    Extended GetRealDiscount(const TDataDiscount& aDiscount) const;

private:
    bool AddProduct(TBillOperation& aOperation, TBillCounters& aCounters);
    bool RemoveNew(const TBillOperation& aOperation);
    bool AddLineDiscount(const TBillOperation& aOperation);
    bool RemoveLineDiscount(const TBillOperation& aOperation);
    bool AddDeskDiscount(const TBillOperation& aOperation);
    bool RemoveDeskDiscount(const TBillOperation& aOperation);
    bool SetLineNote(const TBillOperation& aOperation);

    // Joins the line to an equal line of this terminal, or puts it first as line aKey; the
    // key of the line it went to (0 when it came to nothing).
    int AddLocal(const TBaseDataOrderItem& aLine, int aKey);
    void Remove(const TBillLine* aLine);

    TOwningList<TBillLine> fLines;
    TOwningList<TBillDiscount> fDiscounts;
    QString fNote;
};

// A discount given per item follows the line's count.
void RecountDiscount(TBaseDataOrderItem& aLine);
