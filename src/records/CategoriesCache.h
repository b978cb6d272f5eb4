/*
 * Category cache whose fetcher is handed the cache itself to fill. GetCategoriesCache returns the
 * one shared instance.
 */
#pragma once

#include "records/CatalogueCache.h"

// The downloaded categories (TDataCategory records).
class TCategoriesCache : public TCatalogueCache {
public:
    using Fetcher = std::function<bool(TCategoriesCache&)>;
    void SetFetcher(Fetcher aFetcher);

protected:
    QString ItemValues(const TData& aItem) const override;
    void ContentChanged() const override;
};

TCategoriesCache& GetCategoriesCache();
