#pragma once

#include "orders/BaseDataOrderItem.h"
#include "orders/DataDiscount.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Writes a bill's content for the journal at every tap: a line's text is written again only
// when one of its written fields changed, so that a tap onto a long bill writes one line.
// The result is always UnsentContentJson of the same bill.
class TUnsentContentWriter {
public:
    QString Write(const std::vector<const TBaseDataOrderItem*>& aItems,
                  const std::vector<const TDataDiscount*>& aDiscounts, const QString& aNote,
                  bool aNoteChanged);

private:
    // Every field UnsentLineJson writes; the texts as their bytes.
    struct TFields {
        int ID = 0;
        int IDDesk = 0;
        int IDProduct = 0;
        int IDGroup = 0;
        int IDSubGroupX = 0;
        int DiscountCreatedBy = 0;
        Extended Price = 0;
        Extended Vat = 0;
        Extended Count = 0;
        Extended ClosedCount = 0;
        Extended Discount = 0;
        Extended RealDiscount = 0;
        bool IsTakeAway = false;
        bool IsHalf = false;
        QByteArray Name;
        QByteArray VatType;
        QByteArray DiscountType;
        QByteArray Note;

        explicit TFields(const TBaseDataOrderItem& aItem);
        bool operator==(const TFields&) const = default;
    };
    struct TLine {
        const TBaseDataOrderItem* Item;
        TFields Fields;
        QString Text;
    };

    // In the bill's order. A line is looked for where it was, or one place off (a line came
    // or went before it); its address only says where to look, its fields decide.
    std::vector<TLine> fLines;
};
