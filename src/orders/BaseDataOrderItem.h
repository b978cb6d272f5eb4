#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// One line of a desk's bill: a product (or half a portion of it) with count, price,
// VAT, an optional discount and a note.
class TBaseDataOrderItem : public TData {
public:
    TBaseDataOrderItem();

    void ClearData() override;
    // Copies the price rounded to a whole number (ties to even).
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    bool Assign(const JsonValue& aJsonValue);
    JsonValue ToJSON() const;

    int GetProductID() const;
    // Tells the full and the half portion of one product apart.
    int GetButtonIdentificator() const;
    Extended CountNew() const { return Count - ClosedCount; }
    bool IsNew() const { return Count > 0 && ClosedCount == 0; }
    // The line a repeated product joins.
    bool IsSame(const TBaseDataOrderItem& aData) const;
    // Keeps lines of different groups, courses or states apart; ignores the note.
    bool IsExactlySame(const TBaseDataOrderItem& aData) const;

    // From the current fields, not from the stored RealDiscount.
    Extended GetRealDiscount() const;
    Extended GetFinalPrice() const;
    QString GetDiscountInfo() const;
    // The colour of the product's category, looked up once and kept in _CategoryColor;
    // a line that is no product has its own colour.
    QString GetCategoryColor();

    int IDDesk = 0;
    int IDOrder = 0;
    int IDProduct = 0; // negative for a half portion of product -IDProduct
    int IDGroup = 0;
    int IDSubGroupX = 0;
    ShortString<255> Name;
    Extended Price = 0;
    Extended Vat = 0;
    ShortString<20> VatType;
    Extended Count = 0;
    Extended ClosedCount = 0;
    Extended InStocks = 0;
    bool IsTakeAway = false;
    bool IsHalf = false;
    bool Printed = false;
    ShortString<255> Note;
    ShortString<5> DiscountType; // "%", "$" or empty
    Extended Discount = 0;
    Extended RealDiscount = 0;
    int DiscountCreatedBy = 0;
    TDateTime UpdatedAt = 0;
    ShortString<10> _CategoryColor;

private:
    bool HasSameLine(const TBaseDataOrderItem& aData) const;
};
