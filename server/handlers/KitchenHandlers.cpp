/*
 * Takes what terminals send for the kitchen and for stock: kitchen tickets, activity entries, the
 * stock-taking list and counted stock values. Each handler that writes reads and checks all of its
 * input first, so a bad entry refuses the request before anything is stored. A ticket is stored
 * with its lines, with add-ons pointing at their product's row. It is then turned into SentItems
 * that KitchenBoard routes to stations. The answer names routed stations whose display is not
 * live, with the ticket rows the till should print for them.
 */
#include "handlers/KitchenHandlers.h"

#include "handlers/DeskContent.h"
#include "kitchen/KitchenBoard.h"
#include "model/Limits.h"
#include "protocol/Answer.h"
#include "protocol/RequestError.h"
#include "storage/AccessStore.h"
#include "storage/CatalogueStore.h"
#include "storage/DeskStore.h"
#include "storage/KitchenStore.h"

using namespace Qt::Literals::StringLiterals;
using answer::Integer;

namespace {

// orig_id and id_group are optional, defaulting to an empty text and 0. The count may be negative
// within the limit.
TicketItemRow readTicketItem(const JsonFields& f) {
    TicketItemRow row;
    row.itemType = f.integer(u"item_type");
    row.origId = f.text(u"orig_id", QString());
    row.name = f.storedText(u"name", limits::kMaxNameLength);
    row.count = f.decimalIn(u"count", -limits::kMaxCount, limits::kMaxCount);
    row.isAddon = f.flag(u"is_addon");
    row.idGroup = f.integer(u"id_group", 0);
    return row;
}

// The ticket's lines with their add-ons, all read before the first is stored.
struct TicketLine {
    // The ticket line itself, stored with no parent.
    TicketItemRow product;
    // Stored after the product, with the product row's id as their parent.
    std::vector<TicketItemRow> addons;
};

std::vector<TicketLine> readTicket(const JsonValue& data) {
    std::vector<TicketLine> lines;
    for (size_t i = 0; i < data.elements().size(); ++i) {
        // A one-based label such as "řádek 3", so a refusal names the line it failed on; add-ons
        // add their own index.
        const QString where = u"řádek "_s + QString::number(i + 1);
        const JsonFields f(data.elements()[i], where);
        TicketLine line{readTicketItem(f), {}};
        // subitems is optional; without it the line has no add-ons.
        if (f.has(u"subitems")) {
            const JsonValue& subitems = f.array(u"subitems");
            for (size_t k = 0; k < subitems.elements().size(); ++k)
                line.addons.push_back(readTicketItem(JsonFields(
                    subitems.elements()[k], where + u", přídavek "_s + QString::number(k + 1))));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The till writes a half portion as "1/2 " before the name and the note in parentheses after
// it; the catalogue's name tells where the note starts.
SentItem sentItem(const TicketItemRow& row, bool addon, const CatalogueStore& catalogue) {
    SentItem item;
    bool ok = false;
    // An orig_id that does not parse gives product 0 with ok false. A negative id marks a half
    // portion: "-12" is product 12, half.
    const int id = row.origId.toInt(&ok);
    item.productId = std::abs(id);
    // The "1/2 " name prefix also marks a half portion, even when the id is positive.
    item.half = (ok && id < 0) || row.name.startsWith(u"1/2 ");
    item.count = row.count;
    // Groups count from 0 and courses from 1: id_group 0 is course 1.
    item.course = row.idGroup + 1;
    item.addon = addon;
    // The prefix is cut only when it is actually there, so a half marked by a negative id keeps
    // its name whole.
    item.name = item.half && row.name.startsWith(u"1/2 ") ? row.name.mid(4) : row.name;
    const std::optional<ProductRow> product = catalogue.product(item.productId);
    // Example: the catalogue name "Steak" and the sent name "Steak(medium)" give the name "Steak"
    // and the note "medium". "Steak (medium)" has a space before the parenthesis, fails the check
    // and stays whole.
    if (product && item.name.startsWith(product->name) && item.name.endsWith(u')') &&
        item.name.mid(product->name.size()).startsWith(u'(')) {
        item.note = item.name.mid(product->name.size() + 1).chopped(1);
        item.name = product->name;
    }
    return item;
}

// The waiter is the user who created the open desk of that name; the result is empty when there is
// no such desk or user.
QString waiterOf(Database& database, const QString& deskName) {
    const std::optional<DeskRow> desk = DeskStore(database).openDeskByName(deskName);
    const std::optional<UserRow> user =
        desk ? AccessStore(database).user(desk->createdBy) : std::nullopt;
    return user ? user->name : QString();
}

// Our addition to the answer, only from a server that serves displays: the stations that got
// items but have no display to show them, with the rows ("data" positions) the till prints.
void addOfflineStations(JsonValue& result, const RequestContext& context,
                        const std::vector<int>& rowOfItem, const QStringList& stationOfItem) {
    JsonValue offline = JsonValue::array();
    QStringList seen;
    for (const QString& station : stationOfItem) {
        // displayLive may have no answer for a station; value_or(true) treats that station as
        // live, so it is not listed. The seen list keeps each station to a single entry.
        if (seen.contains(station) || context.displayLive(station).value_or(true))
            continue;
        seen << station;
        JsonValue rows = JsonValue::array();
        // A row is listed when an item that starts its run in rowOfItem goes to this station.
        // Example: rowOfItem [0,0,1] with all three items at station A gives rows 0 and 1.
        for (qsizetype i = 0; i < stationOfItem.size(); ++i)
            if (stationOfItem[i] == station && (i == 0 || rowOfItem[i] != rowOfItem[i - 1]))
                rows.append(Integer(rowOfItem[i]));
        JsonValue o = JsonValue::object();
        o.add(u"station"_s, station);
        o.add(u"rows"_s, std::move(rows));
        offline.append(std::move(o));
    }
    // The key is added only when some station is offline.
    if (!offline.elements().empty())
        result.add(u"offline_stations"_s, std::move(offline));
}

JsonValue stockItemJson(const StockItemRow& s) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, Integer(s.id));
    o.add(u"name"_s, s.name);
    o.add(u"unit"_s, s.unit);
    o.add(u"category"_s, s.categoryName);
    o.add(u"category_id"_s, Integer(s.categoryId));
    // The flag goes out as 1 or 0.
    o.add(u"taking_recalc"_s, Integer(s.takingRecalc ? 1 : 0));
    o.add(u"taking_pack_volume"_s, Integer(s.packVolume));
    o.add(u"taking_empty_pack"_s, Integer(s.emptyPack));
    o.add(u"taking_full_pack"_s, Integer(s.fullPack));
    o.add(u"real_quantity"_s, answer::Decimal(s.realQuantity));
    o.add(u"tolerancy"_s, Integer(s.tolerancy));
    return o;
}

} // namespace

// Kitchen tickets are kept for the kitchen's printer; "desk_id" carries the desk's name.
JsonValue HandleBonPrint(RequestContext& context) {
    const JsonFields& f = context.fields();
    const QString deskName = f.storedText(u"desk_id", limits::kMaxNameLength);
    const std::vector<TicketLine> lines = readTicket(f.array(u"data"));
    KitchenStore store(context.database());
    // The ticket is inserted first; its id ties every item row to it.
    const int ticketId = store.insertTicket(deskName, context.deviceId(), context.now());
    for (const TicketLine& line : lines) {
        // The product row's id becomes the parent of its add-ons; products themselves get 0.
        const int productId = store.insertTicketItem(ticketId, 0, line.product);
        for (const TicketItemRow& addon : line.addons)
            store.insertTicketItem(ticketId, productId, addon);
    }

    const CatalogueStore catalogue(context.database());
    std::vector<SentItem> items;
    // Holds the ticket-line index of each SentItem; products and their add-ons share the same
    // index.
    std::vector<int> rowOfItem;
    for (size_t row = 0; row < lines.size(); ++row) {
        items.push_back(sentItem(lines[row].product, false, catalogue));
        rowOfItem.push_back(int(row));
        for (const TicketItemRow& addon : lines[row].addons) {
            items.push_back(sentItem(addon, true, catalogue));
            rowOfItem.push_back(int(row));
        }
    }
    KitchenBoard board(context.database(), context.now());
    const QStringList stations =
        board.accept({deskName, waiterOf(context.database(), deskName), context.deviceId()}, items,
                     [&catalogue](int productId) {
                         // A product with no station goes to "kitchen".
                         return catalogue.stationOf(productId).value_or(u"kitchen"_s);
                     });
    // Stations the board changed are notified through the context before the answer is built.
    context.stationsChanged(board.changedStations());
    JsonValue result = answer::Ok();
    addOfflineStations(result, context, rowOfItem, stations);
    return result;
}

// Activity entries are kept as the terminal wrote them, with the moment they arrived.
JsonValue HandleTimeline(RequestContext& context) {
    const JsonValue& data = context.fields().array(u"data");
    // All entries are parsed first, so a malformed one refuses the request before any is stored.
    struct Entry {
        int userId;
        QString action, created;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < data.elements().size(); ++i) {
        const JsonFields f(data.elements()[i], u"záznam "_s + QString::number(i + 1));
        // user_id defaults to 0 and created to an empty text.
        entries.push_back({f.integer(u"user_id", 0), f.text(u"action"), f.text(u"created", {})});
    }
    KitchenStore store(context.database());
    for (const Entry& entry : entries)
        store.insertTimelineEntry(context.deviceId(), entry.userId, entry.action, entry.created,
                                  context.now());
    return answer::Ok();
}

JsonValue HandleStockTakingList(RequestContext& context) {
    CatalogueStore store(context.database());
    JsonValue categories = JsonValue::array();
    // Categories and items go out as two separate lists inside "data"; items name their category
    // by both id and name.
    for (const StockCategoryRow& category : store.stockCategories()) {
        JsonValue o = JsonValue::object();
        o.add(u"id"_s, Integer(category.id));
        o.add(u"name"_s, category.name);
        categories.append(std::move(o));
    }
    JsonValue items = JsonValue::array();
    for (const StockItemRow& item : store.stockItems())
        items.append(stockItemJson(item));
    JsonValue data = JsonValue::object();
    data.add(u"categories"_s, std::move(categories));
    data.add(u"items"_s, std::move(items));
    JsonValue result = answer::Ok();
    result.add(u"data"_s, std::move(data));
    return result;
}

// "values": objects of one pair each, the stock item's id as the key and the counted
// quantity as the value.
JsonValue HandleStockTakingValues(RequestContext& context) {
    const JsonFields& f = context.fields();
    const int userId = f.integer(u"user_id");
    // The user is checked before any value is read or written.
    RequireUser(context, userId);
    const JsonValue& values = f.array(u"values");
    CatalogueStore store(context.database());
    std::vector<std::pair<int, Extended>> counts;
    for (size_t i = 0; i < values.elements().size(); ++i) {
        const JsonFields value(values.elements()[i], u"hodnota "_s + QString::number(i + 1));
        // Each member is one count: the key must be a decimal integer naming an existing stock
        // item, and the value must lie within the stock limit.
        for (const JsonMember& member : values.elements()[i].members()) {
            int itemId = 0;
            if (!ParseDecimalInteger(member.key, itemId))
                value.refuse(member.key, u"nemá jako klíč číslo skladové položky"_s);
            if (!store.hasStockItem(itemId))
                throw RequestError(ErrorCode::StockItemNotFound,
                                   u"Skladová položka "_s + member.key + u" neexistuje"_s);
            counts.emplace_back(itemId, value.decimalIn(member.key, -limits::kMaxStockValue,
                                                        limits::kMaxStockValue));
        }
    }
    // Counts are written only after every member has passed its checks, each with the user, device
    // and arrival time.
    for (const auto& [itemId, count] : counts)
        store.addStockCount(itemId, userId, count, context.deviceId(), context.now());
    return answer::Ok();
}
