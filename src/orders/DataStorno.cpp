#include "orders/DataStorno.h"

#include "data/JsonRead.h"

TDataStorno::TDataStorno() {
    TableName = QStringLiteral("storno");
    ClearData();
}

void TDataStorno::ClearData() {
    TData::ClearData();
    IDUser = 0;
    IDProduct = 0;
    IDClosure = 0;
    Name.clear();
    Count = 0;
    Price = 0;
    ToWareHouse = false;
    Closed = 0;
    CreatedAt = 0;
}

void TDataStorno::Assign(const TData* aData) {
    TData::Assign(aData);
    const auto* storno = dynamic_cast<const TDataStorno*>(aData);
    if (!storno)
        return;
    IDUser = storno->IDUser;
    IDProduct = storno->IDProduct;
    IDClosure = storno->IDClosure;
    Name = storno->Name;
    Count = storno->Count;
    Price = storno->Price;
    ToWareHouse = storno->ToWareHouse;
    Closed = storno->Closed;
    CreatedAt = storno->CreatedAt;
}

std::unique_ptr<TData> TDataStorno::Clone() const {
    return CloneAs(*this);
}

bool TDataStorno::Assign(const JsonValue& aJsonValue) {
    const bool read =
        json::ReadPairs(*this, aJsonValue, [this](QStringView key, const JsonValue& value) {
            if (key == u"id")
                ID = json::Int(value);
            else if (key == u"id_user")
                IDUser = json::Int(value);
            else if (key == u"id_product")
                IDProduct = json::Int(value);
            else if (key == u"id_closure")
                IDClosure = json::Int(value);
            else if (key == u"name")
                Name = value.text();
            else if (key == u"count")
                json::FloatIfValid(value, Count);
            else if (key == u"price")
                json::FloatIfValid(value, Price);
            else if (key == u"to_warehouse")
                ToWareHouse = json::IsOneOrTrue(value);
            else if (key == u"closed")
                Closed = json::DateTime(value);
            else if (key == u"created_at")
                CreatedAt = json::DateTime(value);
        });
    Exists = read && ID != 0;
    return Exists;
}
