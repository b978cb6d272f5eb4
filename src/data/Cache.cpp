#include "data/Cache.h"

#include "core/DateText.h"

void TCache::Clear() {
    fItems.clear();
    Timer = 0;
}

bool TCache::IsReady() const {
    return !Expired && Timer != 0 && Clock::Now() - Timer < GetTimeMinute(1);
}
