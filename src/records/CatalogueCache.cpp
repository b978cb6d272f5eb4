#include "records/CatalogueCache.h"

QString TCatalogueCache::CheckSum() const {
    QString sum;
    for (const auto& item : Items())
        if (item)
            sum += u'+' + ItemValues(*item);
    return sum;
}

void TCatalogueCache::Download(bool aHardDownload) {
    if (IsReady() || !fFetch)
        return;
    if (aHardDownload)
        SetExpired();
    try {
        const QString before = CheckSum();
        if (fFetch() && CheckSum() != before)
            ContentChanged();
    } catch (...) {
        // The cache stays as it was; the panels keep what they show.
    }
}
