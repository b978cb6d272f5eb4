#include "handlers/DeskHandlers.h"

#include "handlers/ContentReader.h"
#include "handlers/DeskContent.h"
#include "handlers/RecordJson.h"
#include "model/Limits.h"
#include "model/Money.h"
#include "protocol/Answer.h"
#include "protocol/RequestError.h"
#include "storage/AccessStore.h"
#include "storage/CatalogueStore.h"
#include "storage/DeskStore.h"
#include "storage/OrderStore.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kStartupDeskName = u"Bar"_s;

JsonValue deskAnswer(const DeskStore& store, const DeskRow& desk) {
    JsonValue result = answer::Ok();
    result.add(u"desk"_s, recordjson::Desk(desk, DeskSum(store, desk.id)));
    result.add(u"revision"_s, answer::Integer(desk.revision));
    return result;
}

// A number typed on the keypad is the map's table of that number ("7" is "Stůl 7"), when the
// map has exactly one; otherwise the name as typed.
QString mapTableNamed(const RequestContext& context, const QString& name) {
    static const QRegularExpression number(u"^[0-9]+$"_s);
    if (!number.match(name).hasMatch())
        return name;
    const std::optional<RestaurantRow> restaurant = CatalogueStore(context.database()).restaurant();
    const std::optional<JsonValue> rooms =
        restaurant ? JsonValue::parse(restaurant->rooms) : std::nullopt;
    if (!rooms || !rooms->isArray())
        return name;
    QStringList found;
    for (const JsonValue& room : rooms->elements()) {
        const JsonValue* desks = room.isObject() ? room.find(u"desks") : nullptr;
        if (!desks || !desks->isArray())
            continue;
        for (const JsonValue& desk : desks->elements()) {
            const JsonValue* deskName = desk.isObject() ? desk.find(u"name") : nullptr;
            if (deskName && deskName->text().section(u' ', -1) == name && deskName->text() != name)
                found << deskName->text();
        }
    }
    return found.size() == 1 ? found.front() : name;
}

// A desk named like a member of staff is that person's own tab.
QString deskTypeFor(const RequestContext& context, const QString& name) {
    for (const UserRow& user : AccessStore(context.database()).users())
        if (user.name == name)
            return u"employe"_s;
    return u"table"_s;
}

DeskRow newDesk(const QString& name, const QString& type, bool startup, int createdBy,
                TDateTime now) {
    DeskRow desk;
    desk.name = name;
    desk.type = type;
    desk.startup = startup;
    desk.createdBy = createdBy;
    desk.createdAt = now;
    desk.updatedAt = now;
    return desk;
}

// Replaces the rows kept under the sent ids and inserts the others; rows not sent go.
template <typename Row, typename Insert, typename Update, typename Remove>
void replaceRows(std::vector<Row> sent, const std::vector<Row>& kept, Insert insert, Update update,
                 Remove remove) {
    std::set<int> keptIds;
    for (const Row& row : kept)
        keptIds.insert(row.id);
    std::set<int> usedIds;
    for (Row& row : sent) {
        if (row.id != 0 && keptIds.count(row.id) && usedIds.insert(row.id).second)
            update(row);
        else
            insert(row);
    }
    for (const Row& row : kept)
        if (!usedIds.count(row.id))
            remove(row.id);
}

// A line sent under an id the desk no longer holds was paid, cancelled whole or moved away
// since the sender read it: it never comes back.
template <typename Row> void dropGoneRows(std::vector<Row>& sent, const std::vector<Row>& kept) {
    std::set<int> keptIds;
    for (const Row& row : kept)
        keptIds.insert(row.id);
    std::erase_if(sent, [&](const Row& row) { return row.id != 0 && !keptIds.count(row.id); });
}

// Sent units that came to rest on another line of the desk, by product and portion: a part of
// a line split off for a discount, or joined to a line with the same discount.
std::map<std::pair<int, bool>, Extended> sentUnitsArrived(const std::vector<ItemRow>& sent,
                                                          const std::vector<ItemRow>& kept) {
    std::map<int, Extended> keptClosed;
    for (const ItemRow& row : kept)
        keptClosed[row.id] = row.closedCount;
    std::map<std::pair<int, bool>, Extended> arrived;
    for (const ItemRow& row : sent) {
        const auto old = keptClosed.find(row.id);
        const Extended before = row.id != 0 && old != keptClosed.end() ? old->second : 0;
        if (row.closedCount > before)
            arrived[{row.productId, row.isHalf}] += row.closedCount - before;
    }
    return arrived;
}

// The whole content replaces the desk's, so a line already with the kitchen may come back
// smaller or not at all: each such reduction is kept for the day's sums, with who did it.
// Units only moved to another line of the desk are no reduction.
void recordRemovedLines(RequestContext& context, int deskId, const std::vector<ItemRow>& sent,
                        const std::vector<ItemRow>& kept) {
    std::map<int, Extended> sentCounts; // as replaceRows pairs them: the first under an id
    for (const ItemRow& row : sent)
        if (row.id != 0)
            sentCounts.try_emplace(row.id, row.count);
    std::map<std::pair<int, bool>, Extended> arrived = sentUnitsArrived(sent, kept);
    const int userId = context.fields().integer(u"user_id", 0);
    OrderStore orders(context.database());
    for (const ItemRow& old : kept) {
        if (old.closedCount <= 0)
            continue;
        const auto found = sentCounts.find(old.id);
        const Extended now = found == sentCounts.end() ? 0 : found->second;
        Extended removed = std::min(old.count - now, old.closedCount);
        Extended& moved = arrived[{old.productId, old.isHalf}];
        const Extended stayed = std::clamp<Extended>(moved, 0, std::max<Extended>(removed, 0));
        removed -= stayed;
        moved -= stayed;
        if (removed <= 0)
            continue;
        RequireUser(context, userId);
        RemovedLineRow line;
        line.deskId = deskId;
        line.itemId = old.id;
        line.productId = old.productId;
        line.name = old.name;
        line.count = removed;
        line.price = old.price - money::LineDiscount(old.discountType, old.discount, old.price, 1);
        line.userId = userId;
        line.deviceId = context.deviceId();
        line.createdAt = context.now();
        orders.insertRemovedLine(line);
    }
}

// A discount given or changed names an existing user: one that does not exist refuses the
// whole content.
void requireDiscountUsers(const RequestContext& context, const std::vector<ItemRow>& items,
                          const std::vector<ItemRow>& keptItems,
                          const std::vector<DiscountRow>& discounts,
                          const std::vector<DiscountRow>& keptDiscounts) {
    const auto changed = [](const auto& row, const auto& kept) {
        if (row.discountType.isEmpty() || row.discount == 0)
            return false;
        for (const auto& old : kept)
            if (row.id != 0 && old.id == row.id)
                return old.discountType != row.discountType || old.discount != row.discount;
        return true;
    };
    for (const ItemRow& item : items)
        if (changed(item, keptItems))
            RequireUser(context, item.discountCreatedBy);
    for (const DiscountRow& discount : discounts)
        if (changed(discount, keptDiscounts))
            RequireUser(context, discount.createdBy);
}

} // namespace

JsonValue HandleCreateDesk(RequestContext& context) {
    const JsonFields& f = context.fields();
    const QString typed = f.storedText(u"name").trimmed();
    if (typed.isEmpty())
        f.refuse(u"name", u"je prázdná"_s);
    // Cut, two long names would open one desk.
    if (typed.size() > limits::kMaxNameLength)
        f.refuse(u"name",
                 u"je delší než "_s + QString::number(limits::kMaxNameLength) + u" znaků"_s);
    const QString name = mapTableNamed(context, typed);
    const int createdBy = f.integer(u"created_by", 0);
    DeskStore store(context.database());
    if (const std::optional<DeskRow> open = store.openDeskByName(name))
        return deskAnswer(store, *open);
    DeskRow desk = newDesk(name, deskTypeFor(context, name), false, createdBy, context.now());
    desk.id = store.insertDesk(desk);
    context.deskChanged(desk.id);
    return deskAnswer(store, desk);
}

JsonValue HandleDeskByID(RequestContext& context) {
    DeskStore store(context.database());
    return deskAnswer(store, RequireDesk(store, context.fields().integer(u"id"), true));
}

JsonValue HandleDesks(RequestContext& context) {
    DeskStore store(context.database());
    std::unordered_map<int, DeskLines> lines = store.openDeskPrices();
    JsonValue desks = JsonValue::array();
    for (const DeskRow& desk : store.openDesks()) {
        const DeskLines& open = lines[desk.id];
        desks.append(recordjson::Desk(desk, money::DeskTotal(open.items, open.discounts)));
    }
    JsonValue result = answer::Ok();
    result.add(u"desks"_s, std::move(desks));
    return result;
}

JsonValue HandleDeskStartup(RequestContext& context) {
    DeskStore store(context.database());
    if (const std::optional<DeskRow> startup = store.startupDesk())
        return deskAnswer(store, *startup);
    DeskRow desk = newDesk(kStartupDeskName, u"bar"_s, true, 0, context.now());
    desk.id = store.insertDesk(desk);
    context.deskChanged(desk.id);
    return deskAnswer(store, desk);
}

// The terminal sends the desk's whole content; it replaces what the desk held. Everything
// sent is now with the kitchen, so each line's closed count becomes its count. A sender that
// names the revision it showed is refused when another terminal changed the desk since. A
// desk left empty is closed, the start-up desk excepted.
JsonValue HandleCloseDesk(RequestContext& context) {
    const JsonFields& f = context.fields();
    DeskStore store(context.database());
    DeskRow desk = RequireDesk(store, f.integer(u"id"), true);
    RequireRevision(context, store, desk);
    std::vector<ItemRow> items = ReadItems(f.array(u"items"));
    std::vector<DiscountRow> discounts = ReadDiscounts(f.array(u"discounts"));
    const std::vector<ItemRow> keptItems = store.deskItems(desk.id);
    const std::vector<DiscountRow> keptDiscounts = store.deskDiscounts(desk.id);
    dropGoneRows(items, keptItems);
    dropGoneRows(discounts, keptDiscounts);
    requireDiscountUsers(context, items, keptItems, discounts, keptDiscounts);

    recordRemovedLines(context, desk.id, items, keptItems);
    for (ItemRow& item : items) {
        item.deskId = desk.id;
        item.orderId = 0;
        item.closedCount = item.count;
        item.updatedAt = context.now();
    }
    replaceRows(
        items, keptItems, [&](const ItemRow& row) { store.insertItem(row); },
        [&](const ItemRow& row) { store.updateItem(row); }, [&](int id) { store.deleteItem(id); });

    for (DiscountRow& discount : discounts) {
        discount.deskId = desk.id;
        discount.orderId = 0;
        discount.updatedAt = context.now();
    }
    replaceRows(
        discounts, keptDiscounts, [&](const DiscountRow& row) { store.insertDiscount(row); },
        [&](const DiscountRow& row) { store.updateDiscount(row); },
        [&](int id) { store.deleteDiscount(id); });
    RefreshDeskDiscounts(store, desk.id);

    desk.note = f.storedText(u"note", desk.note, limits::kMaxNoteLength);
    if (items.empty() && discounts.empty() && !desk.startup)
        desk.closedAt = context.now();
    CommitDeskChange(context, store, desk);
    return deskAnswer(store, desk);
}
