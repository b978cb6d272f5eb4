#pragma once

#include "api/ClientRequest.h"
#include "records/DataStockCategory.h"
#include "records/DataStockProduct.h"

#include <QStringList>
#include <optional>

// The stock-taking sheet, and sending the counted values.
class TClientRequestStocks : public TClientRequest {
public:
    bool ExecuteStockTaking(); // "StockTakingList"
    // Values that are not numbers are left out; the others go as typed.
    bool ExecuteSend(int aIDUser, const QStringList& aValues); // "StockTakingValues"

    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString Method;
    int IDUser = 0;
    QStringList Values;
    struct TResponse : TResponseStatus {
        std::optional<TOwningList<TDataStockCategory>> Categories;
        std::optional<TOwningList<TDataStockProduct>> Products;
    } Response;

private:
    bool Execute(const QString& aMethod);
};
