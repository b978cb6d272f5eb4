#include "orders/DataDesk.h"

#include "data/JsonRead.h"

TDataDesk::TDataDesk() {
    TableName = QStringLiteral("desks");
    ClearData();
}

void TDataDesk::ClearData() {
    TData::ClearData();
    IDOrder = 0;
    Name.clear();
    Note.clear();
    DeskType.clear();
    Startup = false;
    Closed = 0;
    CreatedBy = 0;
    CreatedAt = 0;
    UpdatedAt = 0;
    _SumPrice = 0;
}

void TDataDesk::Assign(const TData* aData) {
    TData::Assign(aData);
    const auto* desk = dynamic_cast<const TDataDesk*>(aData);
    if (!desk)
        return;
    IDOrder = desk->IDOrder;
    Name = desk->Name;
    Note = desk->Note;
    DeskType = desk->DeskType;
    Startup = desk->Startup;
    Closed = desk->Closed;
    CreatedBy = desk->CreatedBy;
    CreatedAt = desk->CreatedAt;
    UpdatedAt = desk->UpdatedAt;
    _SumPrice = desk->_SumPrice;
}

std::unique_ptr<TData> TDataDesk::Clone() const {
    return CloneAs(*this);
}

bool TDataDesk::Assign(const JsonValue& aJsonValue) {
    const bool read =
        json::ReadPairs(*this, aJsonValue, [this](QStringView key, const JsonValue& value) {
            if (key == u"id")
                ID = json::Int(value);
            else if (key == u"order_id")
                IDOrder = json::Int(value);
            else if (key == u"name")
                Name = value.text();
            else if (key == u"note")
                Note = value.text();
            else if (key == u"type")
                DeskType = value.text();
            else if (key == u"startup")
                Startup = json::IsTrueLiteral(value);
            else if (key == u"closed")
                Closed = json::DateTime(value);
            else if (key == u"created_by")
                CreatedBy = json::Int(value);
            else if (key == u"created_at")
                CreatedAt = json::DateTime(value);
            else if (key == u"updated_at")
                UpdatedAt = json::DateTime(value);
            else if (key == u"sum_price")
                _SumPrice = json::Int(value);
        });
    Exists = read && ID != 0;
    return Exists;
}
