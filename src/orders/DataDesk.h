#pragma once

#include "core/DateTime.h"
#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// One open bill of the restaurant as the server reports it.
class TDataDesk : public TData {
public:
    TDataDesk();

    void ClearData() override;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    bool Assign(const JsonValue& aJsonValue);

    int IDOrder = 0;
    ShortString<255> Name;
    QString Note;
    QString DeskType;
    bool Startup = false;
    TDateTime Closed = 0;
    int CreatedBy = 0;
    TDateTime CreatedAt = 0;
    TDateTime UpdatedAt = 0;
    int _SumPrice = 0; // whole currency units, items minus discounts
};
