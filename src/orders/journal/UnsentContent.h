#pragma once

#include "data/Data.h"
#include "orders/BaseDataOrderItem.h"
#include "orders/DataDiscount.h"
#include "orders/DataOrderItem.h"

#include <QString>
#include <optional>
#include <vector>

// A bill as the journal keeps it: every line and table discount as "CloseDesk" would send
// them, the note, and whether the note was typed on this terminal.
struct TUnsentContent {
    TOwningList<TDataOrderItem> Items;
    TOwningList<TDataDiscount> Discounts;
    QString Note;
    bool NoteChanged = false;
};

// One line as the journal writes it, and the content from lines so written.
QString UnsentLineJson(const TBaseDataOrderItem& aItem);
QString UnsentContentJson(const std::vector<QString>& aLines,
                          const std::vector<const TDataDiscount*>& aDiscounts, const QString& aNote,
                          bool aNoteChanged);
QString UnsentContentJson(const std::vector<const TBaseDataOrderItem*>& aItems,
                          const std::vector<const TDataDiscount*>& aDiscounts, const QString& aNote,
                          bool aNoteChanged);
// nullopt for a text that is no journaled bill.
std::optional<TUnsentContent> ReadUnsentContent(const QString& aJson);

// What the server has not taken: of each line the items beyond those it took, as a new line
// of its own; the table discounts it has no id for yet.
TOwningList<TDataOrderItem> UnsentLines(const TUnsentContent& aContent);
TOwningList<TDataDiscount> UnsentDiscounts(const TUnsentContent& aContent);
