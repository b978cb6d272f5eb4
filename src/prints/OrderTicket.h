#pragma once

#include "core/NumberText.h"
#include "orders/BaseDataOrder.h"
#include "orders/DataOrder.h"
#include "prints/BillView.h"
#include "prints/report/Report.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The receipt ("Lístek") and the pro-forma preview of an open bill.
namespace OrderTicket {

enum PrintItemType { pitProduct, pitSumProductCounts, pitDiscount };

// One bill line of the receipt.
struct TDataOrderItemElement {
    PrintItemType ItemType = pitProduct;
    QString Name;
    Extended Count = 0;
    Extended Price = 0;    // unit price; a sum line's total; minus a discount
    Extended SumPrice = 0; // what the line adds to the total
};

// One VAT rate with the final prices of its items.
struct TDataDPHsElement {
    Extended Percent = 0;
    Extended Price = 0;
};

} // namespace OrderTicket

class TDataModuleOrderTicket {
public:
    TDataModuleOrderTicket();

    void SetOrder(const TBaseDataOrder& aOrder);
    // An open bill: its lines, then the discounts on the whole bill.
    void SetOrderItems(const TBillView& aBill);
    // A closed order: its lines, then one whole-bill discount of the order set by SetOrder.
    void SetOrderItems(const TOrderItems& aItems, const TBaseDataOrder& aOrder);
    // The reprint of a closed order: SetOrder, SetOrderItems and Print in one step, so
    // that reprints through the shared instance never interleave.
    bool PrintClosedOrder(const TBaseDataOrder& aOrder);

    bool Print();
    void Preview(); // throws what loading or preparing raised
    Extended GetFullPrice() const;

    // The payment dialog's switch "Tisknout na lístek": the bill note prints on the receipt.
    bool PrintNoteOnTicket = false;

    const std::vector<std::unique_ptr<OrderTicket::TDataOrderItemElement>>&
    OrderItemsElements() const {
        return fOrderItemsElements;
    }
    const std::vector<std::unique_ptr<OrderTicket::TDataDPHsElement>>& DPHsElements() const {
        return fDPHsElements;
    }
    // The pages of the last print or preview.
    const TPreparedDocument& PreparedPages() const { return fReport.PreparedPages(); }

private:
    void ClearRows();
    void AddItemToDataset(const TBaseDataOrderItem& aItem);
    void InsertDPH(const TBaseDataOrderItem& aItem);
    void AddDiscountToDataset(const TDataDiscount& aDiscount);

    std::optional<QString> GetValue(const QString& aName) const;
    QString OrderItemsValue(const QString& aField) const;
    QString DPHsValue(const QString& aField) const;
    QString RestaurantBlock() const;
    QString FooterBlock() const;

    // Loads the template fitted to the paper, with the order number shown only in window mode.
    void LoadTemplate(const QString& aFileName);

    std::recursive_mutex fLock;
    TReport fReport;
    TUserDataSet fOrderItemsDataSet{QStringLiteral("frxUserDataSetOrderItems")};
    TUserDataSet fDPHsDataSet{QStringLiteral("frxUserDataSetDPHs")};
    std::vector<std::unique_ptr<OrderTicket::TDataOrderItemElement>> fOrderItemsElements;
    std::vector<std::unique_ptr<OrderTicket::TDataDPHsElement>> fDPHsElements;
    QString fDeskName;
    std::unique_ptr<TDataOrder> fOrder;
    QString fOrderNote;
};

// The shared instance, used by the reprint from the closed-order detail.
TDataModuleOrderTicket& GetDataModuleOrderTicket();
