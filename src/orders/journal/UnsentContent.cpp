#include "orders/journal/UnsentContent.h"

#include "core/Log.h"

QString UnsentContentJson(const std::vector<const TBaseDataOrderItem*>& aItems,
                          const std::vector<const TDataDiscount*>& aDiscounts, const QString& aNote,
                          bool aNoteChanged) {
    JsonValue items = JsonValue::array();
    for (const TBaseDataOrderItem* item : aItems)
        items.append(item->ToJSON());
    JsonValue discounts = JsonValue::array();
    for (const TDataDiscount* discount : aDiscounts)
        discounts.append(discount->ToJSON());
    JsonValue content = JsonValue::object();
    content.add(QStringLiteral("items"), std::move(items));
    content.add(QStringLiteral("discounts"), std::move(discounts));
    content.add(QStringLiteral("note"), aNote);
    content.add(QStringLiteral("note_changed"), JsonValue::boolean(aNoteChanged));
    return content.toJson();
}

std::optional<TUnsentContent> ReadUnsentContent(const QString& aJson) {
    QString error;
    const std::optional<JsonValue> json = JsonValue::parse(aJson, &error);
    if (!json || !json->isObject()) {
        Log(QStringLiteral("Deník neodeslaných změn: nečitelný obsah stolu: ") + error);
        return std::nullopt;
    }
    TUnsentContent content;
    if (const JsonValue* items = json->find(u"items")) {
        for (const JsonValue& element : items->elements()) {
            auto item = std::make_unique<TDataOrderItem>();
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

TOwningList<TDataOrderItem> UnsentLines(const TUnsentContent& aContent) {
    TOwningList<TDataOrderItem> lines;
    for (const auto& item : aContent.Items) {
        const Extended unsent = item->Count - item->ClosedCount;
        if (unsent <= 0)
            continue;
        auto line = CloneAs(*item);
        line->ID = 0;
        line->Count = unsent;
        line->ClosedCount = 0;
        // A discount given per line follows the count now carried.
        if (!line->DiscountType.str().isEmpty())
            line->RealDiscount = line->GetRealDiscount();
        lines.push_back(std::move(line));
    }
    return lines;
}

TOwningList<TDataDiscount> UnsentDiscounts(const TUnsentContent& aContent) {
    TOwningList<TDataDiscount> discounts;
    for (const auto& discount : aContent.Discounts)
        if (discount->ID == 0)
            discounts.push_back(CloneAs(*discount));
    return discounts;
}
