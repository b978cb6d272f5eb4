/*
 * Refreshes a catalogue cache through the installed fetch step and tells the panels to redraw only
 * when the items' joined fingerprint differs after the fetch.
 */
#include "records/CatalogueCache.h"

#include "core/Log.h"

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
        // A fetch that returns false never triggers ContentChanged, even if it altered items.
        // Neither does a fetch that saves the same values again.
        if (fFetch() && CheckSum() != before)
            ContentChanged();
    } catch (const std::exception& error) {
        // The cache stays as it was; the panels keep what they show.
        ReportCaughtError(QStringLiteral("Stažení katalogu se nepodařilo: "), error);
    } catch (...) {
        Log(QStringLiteral("Stažení katalogu se nepodařilo: neznámá chyba"));
    }
}
