#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// A discount on a whole desk, kept beside the desk's items.
class TDataDiscount : public TData {
public:
    TDataDiscount();

    // Blanks the fields and stamps UpdatedAt with the current moment.
    void ClearData() override;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    // A discount of zero is not accepted, whatever its id.
    bool Assign(const JsonValue& aJsonValue);
    JsonValue ToJSON() const;

    bool IsPercent() const { return DiscountType == u"%"; }

    int IDDesk = 0;
    int IDOrder = 0;   // 0 while the desk is open
    int IDProduct = 0; // 0 for the whole desk
    Extended ProductCount = 0;
    ShortString<10> DiscountType; // "%" or "$"
    Extended Discount = 0;
    Extended RealDiscount = 0;
    int CreatedBy = 0;
    TDateTime UpdatedAt = 0;
};
