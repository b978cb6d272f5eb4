#pragma once

#include "core/NumberText.h"
#include "core/ShortString.h"
#include "prints/report/Report.h"
#include "records/DataStockCategory.h"
#include "records/DataStockProduct.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// The stock-taking ticket ("Potvrzení inventury"): per stock category its
// counted products, each with the expected quantity and the difference, a shortfall beyond
// the tolerance marked " (CHYBA)".
namespace StockTakingTicket {

struct TDataPrintItem {
    bool IsProduct = false;
    ShortString<255> Name;
    Extended Value = 0;
    ShortString<20> Units;
};

} // namespace StockTakingTicket

class TDataModuleStockTakingTicket {
public:
    TDataModuleStockTakingTicket();

    // aValues holds the typed text of each product at the product's ID.
    void SetValues(const TOwningList<TDataStockCategory>& aCategories,
                   const TOwningList<TDataStockProduct>& aProducts, const QStringList& aValues);
    bool Print();

    const std::vector<std::unique_ptr<StockTakingTicket::TDataPrintItem>>& PrintItems() const {
        return fPrintItems;
    }
    const TPreparedDocument& PreparedPages() const { return fReport.PreparedPages(); }

private:
    std::optional<QString> GetValue(const QString& aName) const;
    QString DataSetValue(const QString& aField) const;

    TReport fReport;
    TUserDataSet fDataSet{QStringLiteral("frxUserDataSet1")};
    std::vector<std::unique_ptr<StockTakingTicket::TDataPrintItem>> fPrintItems;
};

TDataModuleStockTakingTicket& GetDataModuleStockTakingTicket();
