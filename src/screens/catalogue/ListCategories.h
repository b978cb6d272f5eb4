#pragma once

#include "data/Data.h"
#include "records/DataCategory.h"

class TFrameCategories;

// The categories behind the category panel's buttons, as copies.
class TListCategories {
public:
    explicit TListCategories(TFrameCategories& aFrame) : fFrame(aFrame) {}

    // Appends a copy and makes its button; with aOpen the button is clicked at once.
    void Add(const TDataCategory& aCategory, bool aOpen);
    // The first category with that ID, or nullptr.
    const TDataCategory* Find(int aID) const;
    void Clear() { fItems.clear(); }
    int Count() const { return static_cast<int>(fItems.size()); }
    const TOwningList<TDataCategory>& Items() const { return fItems; }

private:
    TFrameCategories& fFrame;
    TOwningList<TDataCategory> fItems;
};
