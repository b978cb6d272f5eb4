/*
 * Handlers for a desk's lines: listing the content of a desk, open or closed, and cancelling units
 * of one line. A cancel first checks every field and the user. It then finds the line among the
 * desk's items and records the storno at the line's unit price after its discount. Finally it
 * shrinks or deletes the line, recomputes the desk discounts and commits a new revision.
 */
#include "handlers/ItemHandlers.h"

#include "handlers/DeskContent.h"
#include "model/Limits.h"
#include "model/Money.h"
#include "protocol/Answer.h"
#include "protocol/RequestError.h"
#include "storage/DeskStore.h"
#include "storage/OrderStore.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts of a few thousandths are real; anything below this is the rest of a subtraction.
constexpr Extended kCountEpsilon = 1e-9L;

} // namespace

JsonValue HandleListProductsInDesk(RequestContext& context) {
    DeskStore store(context.database());
    // Passing false lets a closed desk be listed as well.
    const DeskRow desk = RequireDesk(store, context.fields().integer(u"desk_id"), false);
    return DeskContentAnswer(store, desk, false);
}

// Cancels units of a line already on the desk; never more than the line holds. The answer's
// count is what was really cancelled.
JsonValue HandleStornoProductInDesk(RequestContext& context) {
    const JsonFields& f = context.fields();
    DeskStore store(context.database());
    DeskRow desk = RequireDesk(store, f.integer(u"desk_id"), true);
    const int itemId = f.integer(u"order_item_id");
    const int userId = f.integer(u"user_id");
    const Extended requested = f.decimalIn(u"count", 0, limits::kMaxCount);
    // The terminal's figure; the record takes the line's own price.
    f.decimalIn(u"price", -limits::kMaxPrice, limits::kMaxPrice);
    const bool toWarehouse = f.flag(u"to_warehouse");
    // The range check above accepts zero, so a zero count is refused here.
    if (requested <= 0)
        f.refuse(u"count", u"musí být kladný"_s);
    // The user is checked before anything is written.
    RequireUser(context, userId);

    const std::vector<ItemRow> items = store.deskItems(desk.id);
    const auto found = std::find_if(items.begin(), items.end(),
                                    [itemId](const ItemRow& item) { return item.id == itemId; });
    if (found == items.end())
        throw RequestError(ErrorCode::ItemNotFound, u"Položka nebyla na stole nalezena"_s);
    ItemRow item = *found;

    // The cancelled count is clamped to what the line holds. Example: asking for 5 from a line of
    // 3 cancels 3. A line whose count is not positive cancels 0, which writes nothing and answers
    // with the unchanged revision.
    const Extended cancelled =
        std::clamp<Extended>(requested, 0, std::max<Extended>(0, item.count));
    if (cancelled > 0) {
        StornoRow storno;
        storno.userId = userId;
        storno.productId = item.productId;
        storno.deskId = desk.id;
        storno.itemId = item.id;
        storno.name = item.name;
        storno.count = cancelled;
        // The unit price after discount: LineDiscount is asked for a single unit and subtracted
        // from the price.
        storno.price =
            item.price - money::LineDiscount(item.discountType, item.discount, item.price, 1);
        storno.toWarehouse = toWarehouse;
        storno.createdAt = context.now();
        OrderStore(context.database()).insertStorno(storno);

        item.count -= cancelled;
        // The closed count never goes below zero. Example: closed 2 and cancelled 3 gives 0.
        item.closedCount = std::max<Extended>(0, item.closedCount - cancelled);
        // Fractional counts can leave a tiny remainder, for example three cancels of 0.333 from a
        // line of 1. Anything under the epsilon counts as empty and the row is deleted.
        if (std::fabs(item.count) < kCountEpsilon) {
            store.deleteItem(item.id);
        } else {
            // The line's discount amount is recomputed for the count that remains.
            item.realDiscount =
                money::LineDiscount(item.discountType, item.discount, item.price, item.count);
            item.updatedAt = context.now();
            store.updateItem(item);
        }
        // Desk discounts depend on the gross of all items, so they are refreshed after the line
        // changes.
        RefreshDeskDiscounts(store, desk.id);
        CommitDeskChange(context, store, desk);
    }
    JsonValue result = answer::Ok();
    result.add(u"count"_s, answer::Decimal(cancelled));
    // This is the new revision after a commit, or the unchanged one when nothing was cancelled.
    result.add(u"revision"_s, answer::Integer(desk.revision));
    return result;
}
