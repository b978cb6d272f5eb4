/*
 * Reads a bill stored in the journal's older form, a JSON object with items, discounts, note and
 * note_changed, into a TUnsentContent. It then turns that content into the operations the journal
 * now keeps. ReadUnsentContent runs first on the stored text, and UnsentOperations works on what
 * it returned.
 */
#include "orders/journal/UnsentContent.h"

#include "core/Log.h"
#include "orders/bill/BillLine.h"

std::optional<TUnsentContent> ReadUnsentContent(const QString& aJson) {
    QString error;
    const std::optional<JsonValue> json = JsonValue::parse(aJson, &error);
    // A text that does not parse, or that parses to something other than an object, is logged and
    // read as no bill at all.
    if (!json || !json->isObject()) {
        Log(QStringLiteral("Deník neodeslaných změn: nečitelný obsah stolu: ") + error);
        return std::nullopt;
    }
    TUnsentContent content;
    if (const JsonValue* items = json->find(u"items")) {
        for (const JsonValue& element : items->elements()) {
            auto item = std::make_unique<TDataOrderItem>();
            // An element that Assign refuses is dropped on its own, and the rest of the bill is
            // still read.
            if (item->Assign(element))
                content.Items.push_back(std::move(item));
        }
    }
    if (const JsonValue* discounts = json->find(u"discounts")) {
        for (const JsonValue& element : discounts->elements()) {
            auto discount = std::make_unique<TDataDiscount>();
            if (discount->Assign(element))
                content.Discounts.push_back(std::move(discount));
        }
    }
    if (const JsonValue* note = json->find(u"note"))
        content.Note = note->text();
    if (const JsonValue* changed = json->find(u"note_changed"))
        content.NoteChanged = changed->isTrue();
    return content;
}

std::vector<TBillOperation> UnsentOperations(const TUnsentContent& aContent) {
    std::vector<TBillOperation> operations;
    // Keys count down from -1 across lines and discounts alike, so no two operations from one call
    // share a NewKey.
    int key = 0;
    for (const auto& item : aContent.Items) {
        // Example: a line of Count 5 whose server took ClosedCount 3 gives an AddProduct of 2; a
        // line with 5 of 5 taken gives nothing.
        const Extended unsent = item->Count - item->ClosedCount;
        if (unsent <= 0)
            continue;
        auto line = std::make_shared<TBillLine>();
        CopyOrderLine(*line, *item);
        // ID 0 and ClosedCount 0 make the copy a new line that holds only the untaken items.
        line->ID = 0;
        line->Count = unsent;
        line->ClosedCount = 0;
        TBillOperation operation;
        operation.Kind = TBillOperation::TKind::AddProduct;
        operation.NewKey = --key;
        operation.Count = unsent;
        operation.Line = std::move(line);
        operations.push_back(std::move(operation));
    }
    for (const auto& discount : aContent.Discounts) {
        // A discount with an id is one the server already has, so only those with ID 0 are
        // replayed.
        if (discount->ID != 0)
            continue;
        TBillOperation operation;
        operation.Kind = TBillOperation::TKind::DeskDiscount;
        operation.NewKey = --key;
        operation.Count = discount->ProductCount;
        operation.Text = discount->DiscountType.str();
        operation.Value = discount->Discount;
        operation.UserID = discount->CreatedBy;
        operations.push_back(std::move(operation));
    }
    if (aContent.NoteChanged) {
        TBillOperation operation;
        operation.Kind = TBillOperation::TKind::DeskNote;
        operation.Text = aContent.Note;
        operations.push_back(std::move(operation));
    }
    return operations;
}
