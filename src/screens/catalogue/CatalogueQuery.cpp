#include "screens/catalogue/CatalogueQuery.h"

#include "records/CategoriesCache.h"
#include "records/ProductsCache.h"

namespace CatalogueQuery {
namespace {

CategoriesRequest& categoriesRequest() {
    static CategoriesRequest request;
    return request;
}

ProductsRequest& productsRequest() {
    static ProductsRequest request;
    return request;
}

// Ready after the download, or the request could not be made.
bool MakeReady(TCatalogueCache& aCache) {
    if (!aCache.IsReady())
        aCache.Download(false);
    return aCache.IsReady();
}

TCategoriesAnswer CategoriesFromCache() {
    TCategoriesAnswer answer;
    TCategoriesCache& cache = GetCategoriesCache();
    if (!MakeReady(cache))
        return answer;
    answer.Executed = answer.Status = true;
    for (const auto& item : cache.Items())
        if (const auto* category = dynamic_cast<const TDataCategory*>(item.get()))
            answer.Categories.push_back(CloneAs(*category));
    return answer;
}

TProductsAnswer ProductsFromCache(int aIDCategory) {
    TProductsAnswer answer;
    TProductsCache& cache = GetProductsCache();
    if (!MakeReady(cache))
        return answer;
    answer.Executed = answer.Status = true;
    for (const auto& item : cache.Items()) {
        const auto* product = dynamic_cast<const TDataProduct*>(item.get());
        if (product && product->IDCategory == aIDCategory)
            answer.Products.push_back(CloneAs(*product));
    }
    return answer;
}

} // namespace

TCategoriesAnswer Categories() {
    return categoriesRequest() ? categoriesRequest()() : CategoriesFromCache();
}

TProductsAnswer Products(int aIDCategory) {
    return productsRequest() ? productsRequest()(aIDCategory) : ProductsFromCache(aIDCategory);
}

void SetCategoriesRequest(CategoriesRequest aRequest) {
    categoriesRequest() = std::move(aRequest);
}

void SetProductsRequest(ProductsRequest aRequest) {
    productsRequest() = std::move(aRequest);
}

} // namespace CatalogueQuery
