#pragma once

#include "core/Clock.h"
#include "data/Data.h"

// An owning list of records that is ready for one minute after it was saved.
class TCache {
public:
    TCache() = default;
    virtual ~TCache() = default;
    TCache(const TCache&) = delete;
    TCache& operator=(const TCache&) = delete;

    // Frees the items; Expired stays as it is.
    void Clear();
    // Nothing saved since creation or the last Clear (an empty list can be saved).
    bool IsEmpty() const { return Timer == 0; }
    bool IsReady() const;
    void SetExpired() { Expired = true; }

    // Replaces the content with clones of the present items, in order.
    template <class List> void Save(const List& aData) {
        Clear();
        for (const auto& item : aData)
            if (item)
                fItems.push_back(item->Clone());
        Expired = false;
        Timer = Clock::Now();
    }

    // As Save, keeping the given items themselves instead of clones of them.
    template <class T> void SaveOwned(TOwningList<T>&& aData) {
        Clear();
        fItems.reserve(aData.size());
        for (auto& item : aData)
            if (item)
                fItems.push_back(std::move(item));
        aData.clear();
        Expired = false;
        Timer = Clock::Now();
    }

    const TOwningList<TData>& Items() const { return fItems; }
    int Count() const { return static_cast<int>(fItems.size()); }

    bool Expired = false;
    TDateTime Timer = 0;

private:
    TOwningList<TData> fItems;
};
