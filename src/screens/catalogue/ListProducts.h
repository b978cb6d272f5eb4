#pragma once

#include "data/Data.h"
#include "records/DataProduct.h"

class TFrameProducts;

// The products behind the product panel's buttons, as copies.
class TListProducts {
public:
    explicit TListProducts(TFrameProducts& aFrame) : fFrame(aFrame) {}

    // Appends a copy and makes its button.
    void Add(const TDataProduct& aItem);
    // The first product with that ID, or nullptr.
    const TDataProduct* Find(int aID) const;
    void Clear() { fItems.clear(); }
    int Count() const { return static_cast<int>(fItems.size()); }
    const TOwningList<TDataProduct>& Items() const { return fItems; }

private:
    TFrameProducts& fFrame;
    TOwningList<TDataProduct> fItems;
};
