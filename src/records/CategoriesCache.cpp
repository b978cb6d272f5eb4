/*
 * Binds the catalogue cache to category records. The fingerprint uses each category's
 * ValuesToString, and a change asks the UI hook to redraw the categories.
 */
#include "records/CategoriesCache.h"

#include "records/DataCategory.h"
#include "records/RecordHooks.h"

void TCategoriesCache::SetFetcher(Fetcher aFetcher) {
    // An empty fetcher removes the fetch step, after which Download returns at once.
    if (aFetcher)
        SetFetch([this, fetcher = std::move(aFetcher)] { return fetcher(*this); });
    else
        SetFetch({});
}

QString TCategoriesCache::ItemValues(const TData& aItem) const {
    const auto* category = dynamic_cast<const TDataCategory*>(&aItem);
    return category ? category->ValuesToString() : QString();
}

void TCategoriesCache::ContentChanged() const {
    RecordHooks::RefreshCategories();
}

TCategoriesCache& GetCategoriesCache() {
    static TCategoriesCache cache;
    return cache;
}
