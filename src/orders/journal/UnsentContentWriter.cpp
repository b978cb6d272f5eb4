/*
 * Keeps, for each bill line, the fields UnsentLineJson writes and the text it gave. Write reuses a
 * line's kept text when those fields are equal and calls UnsentLineJson only for lines whose
 * fields changed.
 */
#include "orders/journal/UnsentContentWriter.h"

#include "orders/journal/UnsentContent.h"

TUnsentContentWriter::TFields::TFields(const TBaseDataOrderItem& aItem)
    : ID(aItem.ID), IDDesk(aItem.IDDesk), IDProduct(aItem.IDProduct), IDGroup(aItem.IDGroup),
      IDSubGroupX(aItem.IDSubGroupX), DiscountCreatedBy(aItem.DiscountCreatedBy),
      Price(aItem.Price), Vat(aItem.Vat), Count(aItem.Count), ClosedCount(aItem.ClosedCount),
      Discount(aItem.Discount), RealDiscount(aItem.RealDiscount), IsTakeAway(aItem.IsTakeAway),
      IsHalf(aItem.IsHalf), Name(aItem.Name.bytes()), VatType(aItem.VatType.bytes()),
      DiscountType(aItem.DiscountType.bytes()), Note(aItem.Note.bytes()) {}

QString TUnsentContentWriter::Write(const std::vector<const TBaseDataOrderItem*>& aItems,
                                    const std::vector<const TDataDiscount*>& aDiscounts,
                                    const QString& aNote, bool aNoteChanged) {
    std::vector<TLine> lines;
    lines.reserve(aItems.size());
    std::vector<QString> texts;
    texts.reserve(aItems.size());
    for (size_t i = 0; i < aItems.size(); ++i) {
        const TBaseDataOrderItem* item = aItems[i];
        TFields fields(*item);
        const TLine* kept = nullptr;
        // Looks at the same index, then the next, then the previous. For i = 0, i - 1 wraps to the
        // largest size_t and fails the size check, so nothing before the first line is read.
        for (const size_t at : {i, i + 1, i - 1})
            if (at < fLines.size() && fLines[at].Item == item && fLines[at].Fields == fields)
                kept = &fLines[at];
        QString text = kept ? kept->Text : UnsentLineJson(*item);
        texts.push_back(text);
        lines.push_back(TLine{item, std::move(fields), std::move(text)});
    }
    // The new list replaces the old one, so the next Write compares against this call's lines.
    fLines = std::move(lines);
    return UnsentContentJson(texts, aDiscounts, aNote, aNoteChanged);
}
