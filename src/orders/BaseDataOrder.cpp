/*
 * Reads, copies and clears a paid order through one field table that ties each member to its JSON
 * key, or two keys, and to a reader type; ClearData, Assign from another order and Assign from
 * JSON all walk that table. Items and payment parts have their own local readers. Items go into a
 * fresh shared list, with bad items logged and skipped. Payment parts keep only objects that carry
 * a method and a numeric amount. An order exists only when its pairs read and its id is nonzero.
 */
#include "orders/BaseDataOrder.h"

#include "core/Errors.h"
#include "core/Log.h"
#include "data/FieldTable.h"
#include "data/JsonRead.h"

namespace {

using F = fields::Of<TBaseDataOrder>;

// Item errors never reject the order: a bad item is dropped, a bad list keeps what was read.
std::shared_ptr<TOrderItems> ReadItems(const JsonValue& aItems) {
    // A new list is made on each read, so a failed or non-array value never leaves items from an
    // earlier read, and a non-array value ends with an empty list.
    auto items = std::make_shared<TOrderItems>();
    try {
        if (!aItems.isArray())
            throw JsonError(QStringLiteral("Očekáváno pole JSON: ") + json::Excerpt(aItems));
        for (const JsonValue& element : aItems.elements()) {
            auto item = std::make_unique<TBaseDataOrderItem>();
            // The item's own Assign fails when its pairs do not read or when its id, product id
            // and count are all zero; such an element is logged and not stored.
            if (item->Assign(element))
                items->push_back(std::move(item));
            else
                Log(QStringLiteral("Chyba parsování response polozek objednávky"));
        }
    } catch (const std::exception& error) {
        // The log line carries the error's class name and its message.
        Log(QStringLiteral("ERROR: ") + ErrorClassName(error) + QStringLiteral(": ") +
            ErrorMessage(error));
    }
    return items;
}

// Either decimal separator; a text that is no number gives -1.
struct AnySeparatorFloat {
    static void Read(Extended& aField, const JsonValue& aValue) {
        aField = MyStrToFloat(aValue.text());
    }
};

// Parts that do not read are left out: the order's method still tells how it was paid.
struct PaymentParts {
    static void Read(TPaymentParts& aField, const JsonValue& aValue) {
        // Cleared first, so a missing or non-array value leaves no parts from an earlier read.
        aField.clear();
        if (!aValue.isArray())
            return;
        for (const JsonValue& element : aValue.elements()) {
            if (!element.isObject())
                continue;
            const JsonValue* method = element.find(u"method");
            const JsonValue* amount = element.find(u"amount");
            // The amount's text must pass GetStrIsFloat before json::Float converts it:
            // {"method":"CREDIT_CARD","amount":"120"} is kept, while the same part with
            // "amount":"abc" or with no method is dropped.
            if (method && amount && GetStrIsFloat(amount->text()))
                aField.push_back({method->text(), json::Float(*amount)});
        }
    }
};

struct OrderItems {
    static void Read(std::shared_ptr<TOrderItems>& aField, const JsonValue& aValue) {
        // Replaces the pointer with a new list rather than filling the old one, so an order that
        // shares the old list through a copy keeps that list unchanged.
        aField = ReadItems(aValue);
    }
};

// IDInTavernica is given a second key, and the Kept entries name no JSON key at all.
constexpr fields::TField<TBaseDataOrder> kFields[] = {
    F::Field<&TBaseDataOrder::ID, fields::Int>(u"id"),
    F::Field<&TBaseDataOrder::IDDesk, fields::Int>(u"desk_id"),
    F::Field<&TBaseDataOrder::IDClosure, fields::Int>(u"id_closure"),
    F::Field<&TBaseDataOrder::IDInTavernica, fields::Int>(u"id_in_tavernica", u"tavernica_id"),
    F::Field<&TBaseDataOrder::Number, fields::IntIfValid>(u"number"),
    F::Field<&TBaseDataOrder::Typ, fields::Text>(u"type"),
    F::Field<&TBaseDataOrder::Source, fields::Text>(u"source"),
    F::Field<&TBaseDataOrder::PaymentMethod, fields::Text>(u"payment_method"),
    F::Kept<&TBaseDataOrder::DeskName>(),
    F::Kept<&TBaseDataOrder::DeskType>(),
    F::Field<&TBaseDataOrder::DeskCreatedBy, fields::IntIfValid>(u"desk_created_by"),
    F::Kept<&TBaseDataOrder::DeskCreatedAt>(),
    F::Field<&TBaseDataOrder::Note, fields::Text>(u"note"),
    F::Field<&TBaseDataOrder::SyncType, fields::Text>(u"sync_type"),
    F::Field<&TBaseDataOrder::UUID, fields::Text>(u"uuid"),
    F::Field<&TBaseDataOrder::EETEnabled, fields::OneOrTrue>(u"eet_enabled"),
    F::Field<&TBaseDataOrder::EETSynced, fields::DateTime>(u"eet_synced"),
    F::Field<&TBaseDataOrder::EETMessage, fields::Text>(u"eet_message"),
    F::Field<&TBaseDataOrder::PKP, fields::Text>(u"pkp"),
    F::Field<&TBaseDataOrder::BKP, fields::Text>(u"bkp"),
    F::Field<&TBaseDataOrder::FIK, fields::Text>(u"fik"),
    F::Field<&TBaseDataOrder::Synced, fields::OneOrTrue>(u"synced"),
    F::Field<&TBaseDataOrder::TVSynced, fields::DateTime>(u"tv_synced"),
    F::Field<&TBaseDataOrder::TakeDate, fields::DateTime>(u"take_data"),
    F::Field<&TBaseDataOrder::DateTimeLocal, fields::DateTime>(u"datetime_local"),
    F::Field<&TBaseDataOrder::Closed, fields::DateTime>(u"closed"),
    F::Field<&TBaseDataOrder::CreatedBy, fields::IntIfValid>(u"created_by"),
    F::Field<&TBaseDataOrder::CreatedAt, fields::DateTime>(u"created_at"),
    F::Field<&TBaseDataOrder::Total, AnySeparatorFloat>(u"total"),
    F::Field<&TBaseDataOrder::User_Name, fields::Text>(u"user_name"),
    F::Field<&TBaseDataOrder::Desk_Name, fields::Text>(u"desk_name"),
    F::Field<&TBaseDataOrder::Items_Count, fields::Text>(u"items_count"),
    // A copy shares the source's list.
    F::Field<&TBaseDataOrder::Items, OrderItems>(u"items"),
    F::Kept<&TBaseDataOrder::IsProduction>(),
    F::Field<&TBaseDataOrder::UpdatedAt, fields::DateTime>(u"updated_at"),
    F::Field<&TBaseDataOrder::DiscountType, fields::Text>(u"discount_type"),
    F::Field<&TBaseDataOrder::Discount, fields::FloatIfValid>(u"discount"),
    F::Field<&TBaseDataOrder::RealDiscount, fields::FloatIfValid>(u"real_discount"),
    F::Field<&TBaseDataOrder::StornoType, fields::Text>(u"storno_type"),
    F::Field<&TBaseDataOrder::StornoId, fields::Int>(u"storno_id"),
    F::Field<&TBaseDataOrder::Payments, PaymentParts>(u"payments"),
};

} // namespace

TBaseDataOrder::TBaseDataOrder() {
    TableName = QStringLiteral("orders");
    // ClearData leaves Items as an empty list rather than null from the moment of construction.
    ClearData();
}

void TBaseDataOrder::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
    // A new empty list instead of clearing in place, so a list still shared with a copy stays
    // intact; StornoType is set after the table's clearing, so it is "NONE" rather than whatever
    // Clear leaves.
    Items = std::make_shared<TOrderItems>();
    StornoType = QStringLiteral("NONE");
}

void TBaseDataOrder::Assign(const TData* aData) {
    // The base part is copied from any TData, but the order fields follow only when the source
    // really is an order, so any other source copies just the base part.
    TData::Assign(aData);
    if (const auto* order = dynamic_cast<const TBaseDataOrder*>(aData))
        fields::Copy(kFields, *this, *order);
}

std::unique_ptr<TData> TBaseDataOrder::Clone() const {
    return CloneAs(*this);
}

bool TBaseDataOrder::Assign(const JsonValue& aJsonValue) {
    const bool read = fields::ReadPairs(kFields, *this, aJsonValue);
    // Both a successful read and a nonzero id are needed: an object whose pairs read but whose id
    // is 0 returns false and leaves Exists false.
    Exists = read && ID != 0;
    return Exists;
}
