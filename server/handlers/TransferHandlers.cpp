#include "handlers/TransferHandlers.h"

#include "handlers/DeskContent.h"
#include "model/Limits.h"
#include "model/Money.h"
#include "protocol/Answer.h"
#include "protocol/RequestError.h"
#include "storage/DeskStore.h"

#include <cmath>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts of a few thousandths are real; anything below this is the rest of a subtraction.
constexpr Extended kCountEpsilon = 1e-9L;

struct Move {
    int itemId = 0;
    Extended count = 0;
};

std::vector<Move> readMoves(const JsonFields& f) {
    const JsonValue& array = f.array(u"items");
    if (array.elements().empty())
        f.refuse(u"items", u"je prázdný"_s);
    if (array.elements().size() > limits::kMaxDeskLines)
        f.refuse(u"items", u"má příliš mnoho položek"_s);
    std::vector<Move> moves;
    std::set<int> seen;
    for (size_t i = 0; i < array.elements().size(); ++i) {
        const JsonFields item(RequireObject(array.elements()[i], u"items"_s),
                              u"přesun "_s + QString::number(i + 1));
        Move move;
        move.itemId = item.integer(u"order_item_id");
        move.count = item.decimalIn(u"count", 0, limits::kMaxCount);
        if (move.count <= 0)
            item.refuse(u"count", u"musí být kladný"_s);
        if (!seen.insert(move.itemId).second)
            item.refuse(u"order_item_id", u"je v přesunu dvakrát"_s);
        moves.push_back(move);
    }
    return moves;
}

// The same line as far as the bill tells lines apart: moved units join it.
bool sameLine(const ItemRow& a, const ItemRow& b) {
    return a.productId == b.productId && a.name == b.name && a.price == b.price && a.vat == b.vat &&
           a.vatType == b.vatType && a.isHalf == b.isHalf && a.isTakeAway == b.isTakeAway &&
           a.discountType == b.discountType && a.discount == b.discount && a.note == b.note;
}

void recount(ItemRow& item, TDateTime now) {
    item.realDiscount =
        money::LineDiscount(item.discountType, item.discount, item.price, item.count);
    item.updatedAt = now;
}

void takeFrom(DeskStore& store, ItemRow item, Extended count, TDateTime now) {
    item.count -= count;
    item.closedCount = std::max<Extended>(0, item.closedCount - count);
    if (std::fabs(item.count) < kCountEpsilon) {
        store.deleteItem(item.id);
        return;
    }
    recount(item, now);
    store.updateItem(item);
}

void giveTo(DeskStore& store, const DeskRow& desk, ItemRow item, Extended count, TDateTime now) {
    for (ItemRow held : store.deskItems(desk.id)) {
        if (!sameLine(held, item))
            continue;
        held.count += count;
        held.closedCount += count;
        recount(held, now);
        store.updateItem(held);
        return;
    }
    item.deskId = desk.id;
    item.count = count;
    item.closedCount = count;
    recount(item, now);
    store.insertItem(item);
}

} // namespace

// Each listed line is on one of the two desks and moves the given units of what was sent of
// it to the other; both desks change or neither. Each sender names the revision it showed of
// each desk; a stale one refuses the whole move.
JsonValue HandleTransferItems(RequestContext& context) {
    const JsonFields& f = context.fields();
    DeskStore store(context.database());
    DeskRow source = RequireDesk(store, f.integer(u"desk_id"), true);
    DeskRow target = RequireDesk(store, f.integer(u"target_desk_id"), true);
    if (source.id == target.id)
        f.refuse(u"target_desk_id", u"je týž stůl"_s);
    RequireRevision(context, store, source);
    RequireRevision(context, store, target, u"target_revision");
    RequireUser(context, f.integer(u"user_id"));
    const std::vector<Move> moves = readMoves(f);

    for (const Move& move : moves) {
        // Read again for each move: an earlier one may have joined units to this line.
        const std::vector<ItemRow> sourceItems = store.deskItems(source.id);
        const std::vector<ItemRow> targetItems = store.deskItems(target.id);
        const auto onDesk = [&](const std::vector<ItemRow>& items) -> const ItemRow* {
            for (const ItemRow& item : items)
                if (item.id == move.itemId)
                    return &item;
            return nullptr;
        };
        const ItemRow* fromSource = onDesk(sourceItems);
        const ItemRow* item = fromSource ? fromSource : onDesk(targetItems);
        if (!item)
            throw RequestError(ErrorCode::ItemNotFound, u"Položka "_s +
                                                            QString::number(move.itemId) +
                                                            u" není na žádném z obou stolů"_s);
        // Units not yet sent were never on the server's desk: only sent ones move.
        if (move.count > item->closedCount + kCountEpsilon)
            throw RequestError(ErrorCode::InvalidValue,
                               u"Z položky "_s + item->name + u" lze přesunout nejvýše "_s +
                                   answer::Decimal(item->closedCount).text() + u" ks"_s);
        const DeskRow& to = fromSource ? target : source;
        const ItemRow moved = *item;
        takeFrom(store, moved, move.count, context.now());
        giveTo(store, to, moved, move.count, context.now());
    }
    RefreshDeskDiscounts(store, source.id);
    RefreshDeskDiscounts(store, target.id);
    CommitDeskChange(context, store, source);
    CommitDeskChange(context, store, target);

    JsonValue desks = JsonValue::array();
    for (const DeskRow* desk : {&source, &target}) {
        JsonValue entry = JsonValue::object();
        entry.add(u"id"_s, answer::Integer(desk->id));
        entry.add(u"revision"_s, answer::Integer(desk->revision));
        desks.append(std::move(entry));
    }
    JsonValue result = answer::Ok();
    result.add(u"desks"_s, std::move(desks));
    return result;
}
