/*
 * Shared steps for the desk handlers. Totals and discount amounts are worked out from the desk's
 * rows as the store holds them now. The content answer, and the refusal sent to a stale sender,
 * carry the same fields. A change commits by raising the desk's revision and notifying. Lookups
 * refuse a missing desk or user. The handlers shown use them in this order: RequireDesk, then
 * RequireRevision, then the row writes, then RefreshDeskDiscounts, then CommitDeskChange.
 */
#include "handlers/DeskContent.h"

#include "handlers/RecordJson.h"
#include "model/Money.h"
#include "protocol/Answer.h"
#include "protocol/RequestContext.h"
#include "protocol/RequestError.h"
#include "storage/AccessStore.h"
#include "storage/DeskStore.h"

using namespace Qt::Literals::StringLiterals;

Extended DeskSum(const DeskStore& store, int deskId) {
    return money::DeskTotal(store.deskItems(deskId), store.deskDiscounts(deskId));
}

void RefreshDeskDiscounts(DeskStore& store, int deskId) {
    // The gross is read once, from the items already stored. Discounts therefore have to be
    // refreshed after the item rows are written, or they would be sized against the old content.
    const Extended gross = money::GrossAmount(store.deskItems(deskId));
    // Each discount is a copy, so its recomputed amount takes effect only through updateDiscount.
    for (DiscountRow discount : store.deskDiscounts(deskId)) {
        discount.realDiscount =
            money::DeskDiscount(discount.discountType, discount.discount, gross);
        store.updateDiscount(discount);
    }
}

namespace {

// The same fields go into both the content answer and the DeskChanged refusal, so a refused
// terminal gets what it needs to redraw the desk.
void addContent(JsonValue& result, const DeskStore& store, const DeskRow& desk) {
    JsonValue items = JsonValue::array();
    for (const ItemRow& item : store.deskItems(desk.id))
        items.append(recordjson::Item(item));
    result.add(u"items"_s, std::move(items));
    JsonValue discounts = JsonValue::array();
    for (const DiscountRow& discount : store.deskDiscounts(desk.id))
        discounts.append(recordjson::Discount(discount));
    result.add(u"discounts"_s, std::move(discounts));
    result.add(u"note"_s, desk.note);
    result.add(u"revision"_s, answer::Integer(desk.revision));
}

} // namespace

JsonValue DeskContentAnswer(const DeskStore& store, const DeskRow& desk, bool withDeskName) {
    JsonValue result = answer::Ok();
    if (withDeskName) {
        result.add(u"desk_name"_s, desk.name);
        result.add(u"desk_id"_s, answer::Integer(desk.id));
    }
    addContent(result, store, desk);
    return result;
}

void RequireRevision(const RequestContext& context, const DeskStore& store, const DeskRow& desk,
                     QStringView key) {
    const JsonFields& f = context.fields();
    // The check is skipped when the key is absent. Example: the desk is at revision 5; a sender
    // naming 5 passes, while one naming 4 is refused.
    if (!f.has(key) || f.integer(key) == desk.revision)
        return;
    JsonValue current = JsonValue::object();
    current.add(u"desk_id"_s, answer::Integer(desk.id));
    addContent(current, store, desk);
    throw RequestError(ErrorCode::DeskChanged,
                       u"Stůl "_s + desk.name +
                           u" byl mezitím změněn na jiném terminálu. Zkontrolujte účet a "
                           u"akci opakujte."_s,
                       std::move(current));
}

void CommitDeskChange(RequestContext& context, DeskStore& store, DeskRow& desk) {
    // The revision is raised on the caller's row before it is written, so the stored desk and the
    // caller's later answer both carry the new value.
    ++desk.revision;
    desk.updatedAt = context.now();
    store.updateDesk(desk);
    context.deskChanged(desk.id);
}

DeskRow RequireDesk(const DeskStore& store, int deskId, bool mustBeOpen) {
    const std::optional<DeskRow> desk = store.desk(deskId);
    if (!desk)
        throw RequestError(ErrorCode::DeskNotFound, u"Stůl nebyl nalezen"_s);
    // A closedAt of zero marks the desk as open; any other value means it was closed.
    if (mustBeOpen && desk->closedAt != 0)
        throw RequestError(ErrorCode::DeskClosed, u"Stůl "_s + desk->name + u" je již uzavřen"_s);
    return *desk;
}

UserRow RequireUser(const RequestContext& context, int userId) {
    // A fresh AccessStore is built on the request's database for each lookup.
    const std::optional<UserRow> user = AccessStore(context.database()).user(userId);
    if (!user)
        throw RequestError(ErrorCode::UnknownUser,
                           u"Uživatel "_s + QString::number(userId) + u" neexistuje"_s);
    return *user;
}
