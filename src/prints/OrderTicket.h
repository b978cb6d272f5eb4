#pragma once

#include "core/NumberText.h"
#include "orders/BaseDataOrder.h"
#include "orders/DataOrder.h"
#include "prints/BillView.h"
#include "prints/ReceiptVat.h"
#include "prints/report/Report.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The receipt ("Lístek") and the pro-forma preview of an open bill.
namespace OrderTicket {

// pitRounding: the total's rounding to whole crowns.
enum PrintItemType { pitProduct, pitSumProductCounts, pitDiscount, pitRounding };

// One bill line of the receipt.
struct TDataOrderItemElement {
    PrintItemType ItemType = pitProduct;
    QString Name;
    Extended Count = 0;
    Extended Price = 0;    // unit price; a sum line's total; minus a discount
    Extended SumPrice = 0; // what the line adds to the total
};

} // namespace OrderTicket

class TDataModuleOrderTicket {
public:
    TDataModuleOrderTicket();

    void SetOrder(const TBaseDataOrder& aOrder);
    // An open bill: its lines, then the discounts on the whole bill.
    void SetOrderItems(const TBillView& aBill);
    // A closed order as it was stored: its lines, its discount on the whole bill, its total,
    // time and cashier.
    void SetOrderItems(const TOrderItems& aItems, const TBaseDataOrder& aOrder);
    // The receipt of a closed order, or a copy of it marked with the time and user of the
    // reprint: SetOrder, SetOrderItems and Print in one step, so that prints through the
    // shared instance never interleave.
    bool PrintClosedOrder(const TBaseDataOrder& aOrder, bool aCopy = false);

    bool Print();
    void Preview(); // throws what loading or preparing raised
    // What is paid: the closed order's total, or the open bill's in whole crowns.
    Extended GetFullPrice() const { return fTotal; }

    // The payment dialog's switch "Tisknout na lístek": the bill note prints on the receipt.
    bool PrintNoteOnTicket = false;

    const std::vector<std::unique_ptr<OrderTicket::TDataOrderItemElement>>&
    OrderItemsElements() const {
        return fOrderItemsElements;
    }
    const std::vector<ReceiptVat::TRate>& DPHsElements() const { return fDPHsElements; }
    // The pages of the last print or preview.
    const TPreparedDocument& PreparedPages() const { return fReport.PreparedPages(); }

private:
    void ClearRows();
    void AddItemToDataset(const TBaseDataOrderItem& aItem);
    void AddDiscountToDataset(const TDataDiscount& aDiscount);
    // The VAT rows and the rounding line, once the lines and the total are known.
    void SplitVat();

    std::optional<QString> GetValue(const QString& aName) const;
    QString OrderItemsValue(const QString& aField) const;
    QString DPHsValue(const QString& aField) const;
    QString RestaurantBlock() const;
    QString FooterBlock() const;
    // The closed order's time and cashier; an open bill's are now and the signed-in user.
    QString IssuedAt() const;
    QString Cashier() const;

    // Loads the template fitted to the paper, with the order number shown only in window mode.
    void LoadTemplate(const QString& aFileName);

    std::recursive_mutex fLock;
    TReport fReport;
    TUserDataSet fOrderItemsDataSet{QStringLiteral("frxUserDataSetOrderItems")};
    TUserDataSet fDPHsDataSet{QStringLiteral("frxUserDataSetDPHs")};
    std::vector<std::unique_ptr<OrderTicket::TDataOrderItemElement>> fOrderItemsElements;
    std::vector<ReceiptVat::TRate> fVatLines;
    std::vector<OrderTicket::TDataOrderItemElement*> fBillDiscountLines;
    Extended fBillDiscount = 0;
    Extended fTotal = 0;
    std::vector<ReceiptVat::TRate> fDPHsElements;
    bool fClosedOrder = false;
    bool fCopy = false;
    QString fDeskName;
    std::unique_ptr<TDataOrder> fOrder;
    QString fOrderNote;
};

// The shared instance, used by the reprint from the closed-order detail.
TDataModuleOrderTicket& GetDataModuleOrderTicket();
