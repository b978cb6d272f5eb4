#pragma once

#include "api/ClientRequest.h"
#include "records/DataCategory.h"

#include <optional>

// The categories, from the categories cache while it is fresh, otherwise from the server
// (which refills the cache).
class TClientRequestCategoriesList : public TClientRequest {
public:
    TClientRequestCategoriesList();

    bool Execute();
    QByteArray RequestData() const;
    void ParseResponseData(const QString& aResponseData);

    QString Method = QStringLiteral("CategoriesList");
    struct TResponse : TResponseStatus {
        std::optional<TOwningList<TDataCategory>> Categories;
    } Response;

private:
    void ReadCategories(const JsonValue& aAnswer);
};
