#include "data/Cache.h"

#include "core/DateText.h"

#include <QThreadPool>
#include <memory>

void TCache::Clear() {
    // Thousands of records take milliseconds to free: not on the thread that waits for the
    // new ones.
    constexpr size_t kFreeElsewhereFrom = 1000;
    if (fItems.size() >= kFreeElsewhereFrom) {
        auto old = std::make_shared<TOwningList<TData>>(std::move(fItems));
        QThreadPool::globalInstance()->start([old] { old->clear(); });
    }
    fItems.clear();
    Timer = 0;
}

bool TCache::IsReady() const {
    return !Expired && Timer != 0 && Clock::Now() - Timer < GetTimeMinute(1);
}
