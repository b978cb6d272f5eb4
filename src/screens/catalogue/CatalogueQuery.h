#pragma once

#include "data/Data.h"
#include "records/DataCategory.h"
#include "records/DataProduct.h"

#include <QString>
#include <functional>

// What the panels learn from one catalogue request.
struct TCategoriesAnswer {
    bool Executed = false; // false: the request could not be made
    bool Status = false;   // false: the server refused, ErrorMessage says why
    QString ErrorMessage;
    TOwningList<TDataCategory> Categories;
};

struct TProductsAnswer {
    bool Executed = false;
    bool Status = false;
    QString ErrorMessage;
    TOwningList<TDataProduct> Products; // of the asked category only
};

// The catalogue requests of the panels: "CategoriesList" and "ProductsList", which
// answer from the catalogue caches while they are fresh. Tests install their own.
namespace CatalogueQuery {

using CategoriesRequest = std::function<TCategoriesAnswer()>;
using ProductsRequest = std::function<TProductsAnswer(int aIDCategory)>;

TCategoriesAnswer Categories();
TProductsAnswer Products(int aIDCategory);

// An empty function restores the server requests.
void SetCategoriesRequest(CategoriesRequest aRequest);
void SetProductsRequest(ProductsRequest aRequest);

} // namespace CatalogueQuery
