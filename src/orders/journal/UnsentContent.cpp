#include "orders/journal/UnsentContent.h"

#include "core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

void AppendText(QString& aOut, QStringView aText) {
    aOut += u'"';
    const bool plain = std::none_of(aText.begin(), aText.end(), [](QChar c) {
        return c == u'"' || c == u'\\' || c.unicode() < 0x20;
    });
    if (plain) {
        aOut += aText;
    } else {
        for (const QChar c : aText) {
            if (c == u'"' || c == u'\\') {
                aOut += u'\\';
                aOut += c;
            } else if (c.unicode() < 0x20) {
                aOut += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            } else {
                aOut += c;
            }
        }
    }
    aOut += u'"';
}

void AppendInt(QString& aOut, long long aValue) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, aValue).ptr;
    aOut += QLatin1StringView(digits, end - digits);
}

class TWriter {
public:
    explicit TWriter(QString& aOut) : fOut(aOut) {}
    TWriter& Int(QStringView aKey, int aValue) {
        Key(aKey);
        AppendInt(fOut, aValue);
        return *this;
    }
    // As the records write a decimal: a regional text; a whole number, as most counts and
    // prices are, without the regional formatting.
    TWriter& Float(QStringView aKey, Extended aValue) {
        Key(aKey);
        if (aValue == std::trunc(aValue) && std::fabs(aValue) < 1e15L) {
            fOut += u'"';
            AppendInt(fOut, static_cast<long long>(aValue));
            fOut += u'"';
        } else {
            AppendText(fOut, FloatToStr(aValue));
        }
        return *this;
    }
    TWriter& Text(QStringView aKey, QStringView aValue) {
        Key(aKey);
        AppendText(fOut, aValue);
        return *this;
    }
    TWriter& Bool(QStringView aKey, bool aValue) {
        Key(aKey);
        fOut += aValue ? QLatin1StringView("true") : QLatin1StringView("false");
        return *this;
    }

private:
    void Key(QStringView aKey) {
        fOut += std::exchange(fFirst, false) ? u'{' : u',';
        fOut += u'"';
        fOut += aKey;
        fOut += u'"';
        fOut += u':';
    }

    QString& fOut;
    bool fFirst = true;
};

void AppendTail(QString& aOut, const std::vector<const TDataDiscount*>& aDiscounts,
                const QString& aNote, bool aNoteChanged) {
    aOut += u"],\"discounts\":[";
    for (size_t i = 0; i < aDiscounts.size(); ++i) {
        if (i > 0)
            aOut += u',';
        aOut += aDiscounts[i]->ToJSON().toJson();
    }
    aOut += u"],\"note\":";
    AppendText(aOut, aNote);
    aOut += u",\"note_changed\":";
    aOut += aNoteChanged ? u"true}" : u"false}";
}

} // namespace

// Written field by field, not through the records' JSON model: a tap writes the whole bill,
// and the model's objects cost more than the sync to disk. The keys are those the line's
// reader takes, so that what is read back is the line as it was.
QString UnsentLineJson(const TBaseDataOrderItem& aItem) {
    QString out;
    out.reserve(320);
    TWriter(out)
        .Int(u"id", aItem.ID)
        .Int(u"desk_id", aItem.IDDesk)
        .Int(u"product_id", aItem.IDProduct)
        .Int(u"id_group", aItem.IDGroup)
        .Int(u"id_sub_group", aItem.IDSubGroupX)
        .Text(u"name", aItem.Name.str())
        .Float(u"price", aItem.Price)
        .Float(u"vat", aItem.Vat)
        .Text(u"vat_type", aItem.VatType.str())
        .Float(u"count", aItem.Count)
        .Float(u"closed_count", aItem.ClosedCount)
        .Bool(u"is_takeaway", aItem.IsTakeAway)
        .Bool(u"is_half", aItem.IsHalf)
        .Text(u"discount_type", aItem.DiscountType.str())
        .Float(u"discount", aItem.Discount)
        .Float(u"real_discount", aItem.RealDiscount)
        .Int(u"discount_created_by", aItem.DiscountCreatedBy)
        .Text(u"note", aItem.Note.str());
    out += u'}';
    return out;
}

QString UnsentContentJson(const std::vector<QString>& aLines,
                          const std::vector<const TDataDiscount*>& aDiscounts, const QString& aNote,
                          bool aNoteChanged) {
    qsizetype size = 256;
    for (const QString& line : aLines)
        size += line.size() + 1;
    QString out;
    out.reserve(size);
    out += u"{\"items\":[";
    for (size_t i = 0; i < aLines.size(); ++i) {
        if (i > 0)
            out += u',';
        out += aLines[i];
    }
    AppendTail(out, aDiscounts, aNote, aNoteChanged);
    return out;
}

QString UnsentContentJson(const std::vector<const TBaseDataOrderItem*>& aItems,
                          const std::vector<const TDataDiscount*>& aDiscounts, const QString& aNote,
                          bool aNoteChanged) {
    std::vector<QString> lines;
    lines.reserve(aItems.size());
    for (const TBaseDataOrderItem* item : aItems)
        lines.push_back(UnsentLineJson(*item));
    return UnsentContentJson(lines, aDiscounts, aNote, aNoteChanged);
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
