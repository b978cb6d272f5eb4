#pragma once

#include "data/Data.h"
#include "orders/DataDiscount.h"
#include "orders/DataOrderItem.h"
#include "orders/bill/BillOperation.h"

#include <QString>
#include <optional>
#include <vector>

// A bill as the journal kept it before it kept operations: every line and table discount as
// "CloseDesk" would send them, the note, and whether the note was typed on this terminal.
struct TUnsentContent {
    TOwningList<TDataOrderItem> Items;
    TOwningList<TDataDiscount> Discounts;
    QString Note;
    bool NoteChanged = false;
};

// nullopt for a text that is no such bill.
std::optional<TUnsentContent> ReadUnsentContent(const QString& aJson);

// What the server had not taken, as operations: of each line the items beyond those it took,
// the table discounts it has no id for, the note typed here.
std::vector<TBillOperation> UnsentOperations(const TUnsentContent& aContent);
