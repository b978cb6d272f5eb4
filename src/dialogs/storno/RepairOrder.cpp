/*
 * Reopens a cancelled order's items on an open table. It asks the server to create the table by
 * name, reads the table's current items, discounts and revision, adds copies of the order's items
 * and its bill discount, and sends the whole content back at that revision. Each server step stops
 * at the first failure and returns a message for the waiter.
 */
#include "dialogs/storno/RepairOrder.h"

#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "api/bill/DeskOperations.h"
#include "orders/BaseDataOrder.h"

#include <memory>
#include <vector>

namespace {

TRepairResult Failed(const QString& aError) {
    return {false, QString(), aError};
}

} // namespace

TRepairResult CreateRepairDesk(const TBaseDataOrder& aOrder, int aUserID) {
    // A blank table name falls back to the order number: order 57 becomes "Obj. 57".
    const QString name = aOrder.Desk_Name.str().trimmed().isEmpty()
                             ? QStringLiteral("Obj. ") + QString::number(aOrder.Number)
                             : aOrder.Desk_Name.str();
    TClientRequestDesks create;
    if (!create.ExecuteCreate(name, aUserID))
        return Failed(kServerNotAnswering);
    if (!create.Response.Status)
        return Failed(create.Response.ErrorMessage);
    if (!create.Response.Desk || !create.Response.Desk->Exists)
        return Failed(QStringLiteral("Stůl ") + name + QStringLiteral(" se nepodařilo otevřít"));
    const int deskID = create.Response.Desk->ID;

    // "CloseDesk" replaces the whole table: what it already holds goes along, at the revision
    // read, so that another terminal's change in between is refused, not lost.
    TClientRequestDeskItems current;
    if (!current.ExecuteList(deskID))
        return Failed(kServerNotAnswering);
    if (!current.Response.Status)
        return Failed(current.Response.ErrorMessage);

    // Holds raw pointers only. The listed items and discounts stay owned by current, the copies by
    // copies and the bill discount by orderDiscount, and all of them stay alive until the close
    // request returns.
    TDeskContent content;
    content.Note = current.Response.Note;
    if (current.Response.OrderItems)
        for (const auto& item : *current.Response.OrderItems)
            content.Items.push_back(item.get());
    if (current.Response.Discounts)
        for (const auto& discount : *current.Response.Discounts)
            content.Discounts.push_back(discount.get());

    std::vector<std::unique_ptr<TBaseDataOrderItem>> copies;
    if (aOrder.Items) {
        for (const auto& item : *aOrder.Items) {
            // Through its JSON: the exact price and discount, none of the order's ids.
            auto copy = std::make_unique<TBaseDataOrderItem>();
            copy->Assign(item->ToJSON());
            copy->ID = 0;
            copy->IDOrder = 0;
            copy->IDDesk = deskID;
            // Sent as already closed in full, so a count of 3 carries a closed count of 3.
            copy->ClosedCount = copy->Count;
            content.Items.push_back(copy.get());
            copies.push_back(std::move(copy));
        }
    }
    TDataDiscount orderDiscount;
    // A zero discount adds no discount record.
    if (aOrder.Discount > 0) {
        orderDiscount.IDDesk = deskID;
        orderDiscount.DiscountType = aOrder.DiscountType.str();
        orderDiscount.Discount = aOrder.Discount;
        orderDiscount.RealDiscount = aOrder.RealDiscount;
        orderDiscount.CreatedBy = aUserID;
        content.Discounts.push_back(&orderDiscount);
    }

    TClientRequestDesks close;
    // Refused content comes back with Status false and its message.
    if (!close.ExecuteClose(deskID, content, current.Response.Revision))
        return Failed(kServerNotAnswering);
    if (!close.Response.Status)
        return Failed(close.Response.ErrorMessage);
    return {true, name, QString()};
}
