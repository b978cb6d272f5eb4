#pragma once

#include "core/NumberText.h"
#include "data/Data.h"
#include "orders/DataDiscount.h"
#include "screens/order/FrameDataOrderItem.h"

#include <QString>
#include <functional>

class TFrameOrder;

// The lines of one bill with its table discounts and note: merges added products into
// existing lines, computes the sums and has the frame lay the line buttons out.
class TListOrderItems {
public:
    explicit TListOrderItems(TFrameOrder& aFrame);
    ~TListOrderItems();
    TListOrderItems(const TListOrderItems&) = delete;
    TListOrderItems& operator=(const TListOrderItems&) = delete;

    // Adds aCount of a catalogue product (0 = "Ostatní"); false when nothing was added.
    bool Add(int aProductID, Extended aCount, Extended aClosedCount, bool aIsHalf,
             bool aIsTransfer);
    // Merges a copy of the line into an equal line or adds it as a new line.
    void Add(const TBaseDataOrderItem& aItem, bool aChecked, bool aAutoRedrawButtons);
    // Refreshes the line's button; a line of count 0 goes away.
    void Update(TFrameDataOrderItem& aItem);
    TFrameDataOrderItem* Find(const TBaseDataOrderItem& aOrderItem) const;
    void DeleteItem(const TBaseDataOrderItem& aItem);

    bool Changed() const;
    void ClearChanged();
    void Clear();
    // Drops the lines that came from the server; new local lines stay.
    void ClearClosedOnly();
    void RepaintButtons();

    const TOwningList<TFrameDataOrderItem>& Items() const { return fItems; }
    int Count() const { return static_cast<int>(fItems.size()); }

    void SetDeskName(const QString& aValue) { fDeskName = aValue; }
    const QString& DeskName() const { return fDeskName; }
    void SetNote(const QString& aValue);
    const QString& GetNote() const { return fNote; }

    const TOwningList<TDataDiscount>& GetDiscounts() const { return fDiscounts; }
    TDataDiscount* GetDiscount(int AId) const;
    int GetDiscountIndex(int AId) const;
    // With a line: a discount on aProductCount of its items; without: a table discount.
    void AddDiscount(const TBaseDataOrderItem* aOrderItem, Extended aProductCount,
                     const QString& aDiscountType, Extended aDiscount);
    void AddDiscount(const TDataDiscount& aDiscount);
    void RemoveDiscount(const TDataDiscount& aDiscount);
    void RemoveProductDiscount(const TBaseDataOrderItem& aOrderItem);
    // The table discount in crowns, also stored in its RealDiscount.
    Extended GetRealDiscount(TDataDiscount& aDiscount) const;
    Extended GetSumDiscountOnProducts() const;
    Extended GetSumDiscountOnDesk() const;
    Extended GetSumDiscount() const;
    void SetDiscountsChanged();
    // A line's own field (its note) was edited in place.
    void LineEdited();

    // Called once a change of the lines, discounts or note is complete, before the event
    // loop can repaint it; not for a reload or a send clearing the changed marks.
    void SetChangeHook(std::function<void()> aHook) { fChangeHook = std::move(aHook); }

    // Price × count of every line, before any discount.
    Extended GetRealAmount() const;
    // Whole crowns to pay.
    Extended GetFullPrice() const;
    Extended GetSumPrizes(bool aOnlyChecked) const;

    void ViewPricesTakeAway();
    void ViewPricesNormal();

private:
    // Wraps a public change: the hook runs when the outermost one ends.
    class TEdit {
    public:
        explicit TEdit(TListOrderItems& aList) : fList(aList) { ++fList.fEditDepth; }
        ~TEdit();
        TEdit(const TEdit&) = delete;
        TEdit& operator=(const TEdit&) = delete;

    private:
        TListOrderItems& fList;
    };

    // The line itself when it is one of this list's, else the first equal one.
    TFrameDataOrderItem* Resolve(const TBaseDataOrderItem& aItem) const;
    void RemoveLine(const TFrameDataOrderItem* aLine);
    void ApplyLineDiscount(TFrameDataOrderItem& aLine, const QString& aDiscountType,
                           Extended aDiscount) const;
    void AssignSubGroup(TBaseDataOrderItem& aCandidate);
    bool ConfirmLargeAdd(Extended aValue) const;

    TFrameOrder& fFrame;
    TOwningList<TFrameDataOrderItem> fItems; // newest first
    TOwningList<TDataDiscount> fDiscounts;
    bool fChanged = false;
    QString fNote;
    QString fDeskName;
    std::function<void()> fChangeHook;
    int fEditDepth = 0;
};
