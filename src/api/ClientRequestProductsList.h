#pragma once

#include "api/ClientRequest.h"
#include "records/DataProduct.h"

#include <optional>

// The products of one category. The server sends the whole catalogue: it refills the
// products cache, and the category is picked out here.
class TClientRequestProductsList : public TClientRequest {
public:
    explicit TClientRequestProductsList(int aIDCategory);

    bool Execute();
    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString Method = QStringLiteral("ProductsList");
    int IDCategory = 0;
    struct TResponse : TResponseStatus {
        std::optional<TOwningList<TDataProduct>> Products;
    } Response;

private:
    void ReadProducts(const JsonValue& aAnswer);
};
