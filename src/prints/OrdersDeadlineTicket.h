#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "core/ShortString.h"
#include "orders/DataStorno.h"
#include "orders/DaySums.h"
#include "prints/report/Report.h"

#include <memory>
#include <optional>
#include <vector>

// The day-closing ticket ("Potvrzení uzávěrky"): the closing sums and every
// cancelled item. Its design is built into the module.
namespace OrdersDeadlineTicket {

// One cancelled item.
struct TDataPrintItem {
    ShortString<255> Name;
    Extended Count = 0;
    Extended Price = 0; // unit price
    bool ToWareHouse = false;
    TDateTime CreatedAt = 0;
};

} // namespace OrdersDeadlineTicket

class TDataModuleOrdersDeadlineTicket {
public:
    TDataModuleOrdersDeadlineTicket();

    void SetItems(const TOwningList<TDataStorno>& aItems);
    void SetValues(const TDaySums& aSums);
    bool Print();

    // The pages of the last print.
    const TPreparedDocument& PreparedPages() const { return fReport.PreparedPages(); }

    TDaySums Sums;

private:
    std::optional<QString> GetValue(const QString& aName) const;
    QString StornoValue(const QString& aField) const;

    TReport fReport;
    TUserDataSet fDataSet{QStringLiteral("frxUserDataSetStornoItems")};
    std::vector<std::unique_ptr<OrdersDeadlineTicket::TDataPrintItem>> fCollectionDataStorno;
};

TDataModuleOrdersDeadlineTicket& GetDataModuleOrdersDeadlineTicket();

// The design the module carries, as it was drawn (80 mm paper).
TReportDesign OrdersDeadlineTicketDesign();
