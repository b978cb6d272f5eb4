/*
 * Reads, copies and clears a cancelled-item record through one field table that ties each member
 * to its JSON key and reader, shared by ClearData and both Assign overloads.
 */
#include "orders/DataStorno.h"

#include "data/FieldTable.h"

namespace {

using F = fields::Of<TDataStorno>;

constexpr fields::TField<TDataStorno> kFields[] = {
    F::Field<&TDataStorno::ID, fields::Int>(u"id"),
    F::Field<&TDataStorno::IDUser, fields::Int>(u"id_user"),
    F::Field<&TDataStorno::IDProduct, fields::Int>(u"id_product"),
    F::Field<&TDataStorno::IDClosure, fields::Int>(u"id_closure"),
    F::Field<&TDataStorno::Name, fields::Text>(u"name"),
    F::Field<&TDataStorno::Count, fields::FloatIfValid>(u"count"),
    F::Field<&TDataStorno::Price, fields::FloatIfValid>(u"price"),
    F::Field<&TDataStorno::ToWareHouse, fields::OneOrTrue>(u"to_warehouse"),
    F::Field<&TDataStorno::Closed, fields::DateTime>(u"closed"),
    F::Field<&TDataStorno::CreatedAt, fields::DateTime>(u"created_at"),
};

} // namespace

TDataStorno::TDataStorno() {
    TableName = QStringLiteral("storno");
    ClearData();
}

void TDataStorno::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
}

void TDataStorno::Assign(const TData* aData) {
    TData::Assign(aData);
    // Record fields are copied only when the source is a storno record; any other TData copies
    // just the base part.
    if (const auto* storno = dynamic_cast<const TDataStorno*>(aData))
        fields::Copy(kFields, *this, *storno);
}

std::unique_ptr<TData> TDataStorno::Clone() const {
    return CloneAs(*this);
}

bool TDataStorno::Assign(const JsonValue& aJsonValue) {
    const bool read = fields::ReadPairs(kFields, *this, aJsonValue);
    // An object whose pairs read but whose id is 0 returns false and leaves Exists false.
    Exists = read && ID != 0;
    return Exists;
}
