#pragma once

#include "data/Data.h"
#include "orders/DataDiscount.h"
#include "orders/DataOrderItem.h"

#include <QString>

// A server that does not tell revisions.
constexpr int kUnknownRevision = -1;

// A desk's content as the server holds it at one revision: its lines in the server's order,
// the discounts on the whole desk and the note.
struct TDeskSnapshot {
    TOwningList<TDataOrderItem> Items;
    TOwningList<TDataDiscount> Discounts;
    QString Note;
    int Revision = kUnknownRevision;
};
