/*
 * Keeps a bill line and its on-screen buttons in step. Every setter stores its value and then
 * calls UpdateButton, which pushes the count, new count, discount, note and price onto the line
 * button. It also refreshes the identity fields of the button's copy of the line and of both move
 * keys' copies. Assign and CopyOrderLine carry the exact price across after the base Assign has
 * run.
 */
#include "screens/order/FrameDataOrderItem.h"

#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/order/BillProduct.h"

void CopyOrderLine(TBaseDataOrderItem& aTarget, const TBaseDataOrderItem& aSource) {
    aTarget.Assign(&aSource);
    aTarget.Price = aSource.Price;
}

void TFrameDataOrderItem::Assign(const TData* aData) {
    TDataOrderItem::Assign(aData);
    // Only order-item sources carry their price across; any other TData leaves Price as the base
    // Assign set it.
    if (const auto* item = dynamic_cast<const TBaseDataOrderItem*>(aData))
        Price = item->Price;
}

void TFrameDataOrderItem::SetCount(Extended aValue) {
    Count = aValue;
    UpdateButton();
}

void TFrameDataOrderItem::SetClosedCount(Extended aValue) {
    ClosedCount = aValue;
    UpdateButton();
}

void TFrameDataOrderItem::SetDiscount(Extended aValue) {
    Discount = aValue;
    UpdateButton();
}

void TFrameDataOrderItem::SetRealDiscount(Extended aValue) {
    RealDiscount = aValue;
    UpdateButton();
}

void TFrameDataOrderItem::SetNote(const QString& aValue) {
    Note = aValue;
    UpdateButton();
}

void TFrameDataOrderItem::SetSeskupeni(int aValue) {
    IDSubGroupX = aValue;
    UpdateButton();
}

void TFrameDataOrderItem::ViewPrice(bool aIsTakeAway) {
    IsTakeAway = aIsTakeAway;
    TDataProduct product;
    // When the product is not in the catalogue, VAT and price keep their old values, but
    // IsTakeAway still changes and the button is still refreshed.
    if (FindBillProduct(GetProductID(), product)) {
        Vat = product.GetVat(aIsTakeAway);
        VatType = product.GetVatType(aIsTakeAway);
        Price = product.GetPrice(aIsTakeAway, IsHalf);
    }
    UpdateButton();
}

namespace {

// The fields a line can change after its buttons were made and that its identity
// depends on: a copy that differs would no longer find its line.
void SyncLineCopy(TBaseDataOrderItem& aCopy, const TBaseDataOrderItem& aLine) {
    aCopy.IDSubGroupX = aLine.IDSubGroupX;
    aCopy.Note = aLine.Note;
    aCopy.Price = aLine.Price;
    aCopy.Vat = aLine.Vat;
    aCopy.VatType = aLine.VatType;
    aCopy.IsTakeAway = aLine.IsTakeAway;
    aCopy.DiscountType = aLine.DiscountType;
    aCopy.Discount = aLine.Discount;
}

} // namespace

void TFrameDataOrderItem::UpdateButton() {
    // The move keys are synced before ButtonItem is checked for null, so a line without an item
    // button still keeps its move keys' copies current.
    for (TRestActionButton* move : {ButtonMoveOne, ButtonMoveAll})
        if (move)
            SyncLineCopy(move->OrderItem(), *this);
    if (!ButtonItem)
        return;
    ButtonItem->SetItemsCount(Count);
    const Extended countNew = CountNew();
    // For example, with 2 new units the button shows " (2 nové)"; with no new units the extra text
    // is cleared.
    ButtonItem->SetAddingCountInfo(countNew != 0 ? QStringLiteral(" (") + FloatToStr(countNew) +
                                                       QStringLiteral(" nové)")
                                                 : QString());
    ButtonItem->SetDiscountInfo(GetDiscountInfo());
    ButtonItem->SetDiscount(RealDiscount);
    SyncLineCopy(ButtonItem->OrderItem(), *this);
    if (ButtonItem->Price() != Price)
        ButtonItem->SetPrice(Price);
    if (ButtonItem->Note() != Note.str())
        ButtonItem->SetNote(Note);
}
