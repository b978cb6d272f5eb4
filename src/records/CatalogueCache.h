#pragma once

#include "data/Cache.h"

#include <QString>
#include <functional>

// A catalogue cache that refreshes itself from the server. The request layer installs
// the fetch step, which saves the downloaded list into the cache and tells whether
// the call succeeded.
class TCatalogueCache : public TCache {
public:
    // "+" and the fingerprint of every present item, in list order.
    QString CheckSum() const;
    // Fetches again unless the cache is ready; a hard download fetches past the
    // server-side answer from the cache. Changed content refreshes its panel. Failures
    // leave the cache as it was.
    void Download(bool aHardDownload);

protected:
    using Fetch = std::function<bool()>;
    void SetFetch(Fetch aFetch) { fFetch = std::move(aFetch); }

    virtual QString ItemValues(const TData& aItem) const = 0;
    virtual void ContentChanged() const = 0;

private:
    Fetch fFetch;
};
