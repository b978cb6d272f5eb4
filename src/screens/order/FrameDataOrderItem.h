#pragma once

#include "orders/DataOrderItem.h"

class TRestActionButton;
class TRestOrderItemButton;

// One line of a bill. The frame owns the buttons; the line only points at them and keeps
// them showing its values.
class TFrameDataOrderItem : public TDataOrderItem {
public:
    // Unlike a stored record's copy, a bill line keeps its exact price, so that a line
    // copied within the bill stays the same line.
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override { return CloneAs(*this); }

    void SetCount(Extended aValue);
    void SetClosedCount(Extended aValue);
    void SetDiscount(Extended aValue);
    void SetRealDiscount(Extended aValue);
    void SetNote(const QString& aValue);
    void SetSeskupeni(int aValue);

    // Prices the line from the catalogue for taking away or eating in.
    void ViewPriceTakeAway() { ViewPrice(true); }
    void ViewPriceNormal() { ViewPrice(false); }

    // Shows the line's current values on its button and keeps the button's copy of the
    // line the same line (sub-group, note and prices).
    void UpdateButton();

    TRestOrderItemButton* ButtonItem = nullptr;
    TRestActionButton* ButtonMoveOne = nullptr;
    TRestActionButton* ButtonMoveAll = nullptr;

private:
    void ViewPrice(bool aIsTakeAway);
};

// Copies a line with its exact price (a record's Assign rounds the price).
void CopyOrderLine(TBaseDataOrderItem& aTarget, const TBaseDataOrderItem& aSource);
