#pragma once

#include "orders/DataDiscount.h"
#include "orders/DataOrderItem.h"

// One line of a bill. A line the server holds is known by its server id, a line made on this
// terminal by a negative key of its own: views and dialogs name lines by key, because a reload
// replaces the line objects.
class TBillLine : public TDataOrderItem {
public:
    using TDataOrderItem::Assign;
    // Keeps the exact price and the key (a record's copy rounds the price).
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override { return CloneAs(*this); }

    // Made on this terminal and not yet taken by the server.
    bool IsLocal() const { return ID == 0; }

    int Key = 0;
};

// A discount on the whole bill, known by key like a line.
class TBillDiscount : public TDataDiscount {
public:
    using TDataDiscount::Assign;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override { return CloneAs(*this); }

    int Key = 0;
};

// Copies an order line with its exact price.
void CopyOrderLine(TBaseDataOrderItem& aTarget, const TBaseDataOrderItem& aSource);
