#include "handlers/KitchenHandlers.h"

#include "handlers/DeskContent.h"
#include "model/Limits.h"
#include "protocol/Answer.h"
#include "protocol/RequestError.h"
#include "storage/CatalogueStore.h"
#include "storage/KitchenStore.h"

using namespace Qt::Literals::StringLiterals;
using answer::Integer;

namespace {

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
    TicketItemRow product;
    std::vector<TicketItemRow> addons;
};

std::vector<TicketLine> readTicket(const JsonValue& data) {
    std::vector<TicketLine> lines;
    for (size_t i = 0; i < data.elements().size(); ++i) {
        const QString where = u"řádek "_s + QString::number(i + 1);
        const JsonFields f(data.elements()[i], where);
        TicketLine line{readTicketItem(f), {}};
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

JsonValue stockItemJson(const StockItemRow& s) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, Integer(s.id));
    o.add(u"name"_s, s.name);
    o.add(u"unit"_s, s.unit);
    o.add(u"category"_s, s.categoryName);
    o.add(u"category_id"_s, Integer(s.categoryId));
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
    const int ticketId = store.insertTicket(deskName, context.deviceId(), context.now());
    for (const TicketLine& line : lines) {
        const int productId = store.insertTicketItem(ticketId, 0, line.product);
        for (const TicketItemRow& addon : line.addons)
            store.insertTicketItem(ticketId, productId, addon);
    }
    return answer::Ok();
}

// Activity entries are kept as the terminal wrote them, with the moment they arrived.
JsonValue HandleTimeline(RequestContext& context) {
    const JsonValue& data = context.fields().array(u"data");
    struct Entry {
        int userId;
        QString action, created;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < data.elements().size(); ++i) {
        const JsonFields f(data.elements()[i], u"záznam "_s + QString::number(i + 1));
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
    RequireUser(context, userId);
    const JsonValue& values = f.array(u"values");
    CatalogueStore store(context.database());
    std::vector<std::pair<int, Extended>> counts;
    for (size_t i = 0; i < values.elements().size(); ++i) {
        const JsonFields value(values.elements()[i], u"hodnota "_s + QString::number(i + 1));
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
    for (const auto& [itemId, count] : counts)
        store.addStockCount(itemId, userId, count, context.deviceId(), context.now());
    return answer::Ok();
}
