/*
 * Product cache whose fetcher is handed the cache itself to fill. GetProductsCache returns the one
 * shared instance.
 */
#pragma once

#include "records/CatalogueCache.h"

// The downloaded products (TDataProduct records).
class TProductsCache : public TCatalogueCache {
public:
    using Fetcher = std::function<bool(TProductsCache&)>;
    void SetFetcher(Fetcher aFetcher);

protected:
    QString ItemValues(const TData& aItem) const override;
    void ContentChanged() const override;
};

TProductsCache& GetProductsCache();
