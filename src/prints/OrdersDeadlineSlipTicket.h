#pragma once

#include "core/NumberText.h"
#include "prints/report/Report.h"

#include <optional>

// The tally ticket ("Výčetka"): a framed two-column form with the closing total
// and the takings by payment kind, and rows for the waiter to fill in.
class TDataModuleOrdersDeadlineSlipTicket {
public:
    TDataModuleOrdersDeadlineSlipTicket();

    void Clear() { DeadlinePrice = 0; }
    void SetValues(Extended aDeadlinePrice, Extended aPaidByCash, Extended aPaidByCard,
                   Extended aPaidByFoodVoucher);
    bool Print();

    const TPreparedDocument& PreparedPages() const { return fReport.PreparedPages(); }

    Extended DeadlinePrice = 0;
    Extended PaidByCash = 0;
    Extended PaidByCard = 0;
    Extended PaidByFoodVoucher = 0;

private:
    std::optional<QString> GetValue(const QString& aName) const;

    TReport fReport;
};

TDataModuleOrdersDeadlineSlipTicket& GetDataModuleOrdersDeadlineSlipTicket();
