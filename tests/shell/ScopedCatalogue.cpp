/*
 * Puts a catalogue in place for the life of the object. The constructor fills the products cache
 * and replaces CatalogueQuery's category and product requests; the destructor empties both
 * requests and clears the cache.
 */
#include "ScopedCatalogue.h"

#include "records/ProductsCache.h"
#include "screens/catalogue/CatalogueQuery.h"

ScopedCatalogue::ScopedCatalogue(std::function<TOwningList<TDataProduct>()> aProducts) {
    GetProductsCache().Save(aProducts());
    CatalogueQuery::SetCategoriesRequest([] {
        TCategoriesAnswer answer;
        answer.Executed = answer.Status = true;
        auto category = std::make_unique<TDataCategory>();
        category->ID = 1;
        category->Exists = true;
        category->Name = QStringLiteral("Nápoje");
        answer.Categories.push_back(std::move(category));
        return answer;
    });
    // aProducts is captured by copy and called again on every request, so each answer owns fresh
    // products; the category ID argument is ignored.
    CatalogueQuery::SetProductsRequest([aProducts](int) {
        TProductsAnswer answer;
        answer.Executed = answer.Status = true;
        answer.Products = aProducts();
        return answer;
    });
}

ScopedCatalogue::~ScopedCatalogue() {
    CatalogueQuery::SetCategoriesRequest({});
    CatalogueQuery::SetProductsRequest({});
    GetProductsCache().Clear();
}
