/*
 * Reads, copies and clears an open desk through one field table that ties each member to its JSON
 * key and reader, shared by ClearData and both Assign overloads.
 */
#include "orders/DataDesk.h"

#include "data/FieldTable.h"

namespace {

using F = fields::Of<TDataDesk>;

constexpr fields::TField<TDataDesk> kFields[] = {
    F::Field<&TDataDesk::ID, fields::Int>(u"id"),
    F::Field<&TDataDesk::IDOrder, fields::Int>(u"order_id"),
    F::Field<&TDataDesk::Name, fields::Text>(u"name"),
    F::Field<&TDataDesk::Note, fields::Text>(u"note"),
    F::Field<&TDataDesk::DeskType, fields::Text>(u"type"),
    F::Field<&TDataDesk::Startup, fields::TrueLiteral>(u"startup"),
    F::Field<&TDataDesk::Closed, fields::DateTime>(u"closed"),
    F::Field<&TDataDesk::CreatedBy, fields::Int>(u"created_by"),
    F::Field<&TDataDesk::CreatedAt, fields::DateTime>(u"created_at"),
    F::Field<&TDataDesk::UpdatedAt, fields::DateTime>(u"updated_at"),
    F::Field<&TDataDesk::_SumPrice, fields::Int>(u"sum_price"),
};

} // namespace

TDataDesk::TDataDesk() {
    TableName = QStringLiteral("desks");
    ClearData();
}

void TDataDesk::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
}

void TDataDesk::Assign(const TData* aData) {
    TData::Assign(aData);
    // Desk fields are copied only when the source is a desk; any other TData copies just the base
    // part.
    if (const auto* desk = dynamic_cast<const TDataDesk*>(aData))
        fields::Copy(kFields, *this, *desk);
}

std::unique_ptr<TData> TDataDesk::Clone() const {
    return CloneAs(*this);
}

bool TDataDesk::Assign(const JsonValue& aJsonValue) {
    const bool read = fields::ReadPairs(kFields, *this, aJsonValue);
    // An object whose pairs read but whose id is 0 returns false and leaves Exists false.
    Exists = read && ID != 0;
    return Exists;
}
