/*
 * Binds the catalogue cache to product records. The fingerprint uses each product's
 * ValuesToString, and a change asks the UI hook to redraw the products.
 */
#include "records/ProductsCache.h"

#include "records/DataProduct.h"
#include "records/RecordHooks.h"

void TProductsCache::SetFetcher(Fetcher aFetcher) {
    // An empty fetcher removes the fetch step, after which Download returns at once.
    if (aFetcher)
        SetFetch([this, fetcher = std::move(aFetcher)] { return fetcher(*this); });
    else
        SetFetch({});
}

QString TProductsCache::ItemValues(const TData& aItem) const {
    const auto* product = dynamic_cast<const TDataProduct*>(&aItem);
    return product ? product->ValuesToString() : QString();
}

void TProductsCache::ContentChanged() const {
    RecordHooks::RefreshProducts();
}

TProductsCache& GetProductsCache() {
    static TProductsCache cache;
    return cache;
}
