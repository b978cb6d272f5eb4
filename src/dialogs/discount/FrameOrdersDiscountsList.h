#pragma once

#include <QScrollArea>
#include <vector>

class QFrame;
class QVBoxLayout;
class TFrameOrder;

// The discounts a bill already has, one row each with a key that cancels it at once: the
// discounted lines first, then the discounts on the whole bill.
class TFrameOrdersDiscountsList : public QScrollArea {
    Q_OBJECT

public:
    explicit TFrameOrdersDiscountsList(QWidget* aParent = nullptr);

    // The bill whose discounts the list shows and cancels (the main window's).
    void SetBill(TFrameOrder* aBill) { fBill = aBill; }

    void ClearList();
    void LoadList();
    // The line at that position of the bill loses its discount.
    void RemoveDiscountProduct(int aPosition);
    // The table discount at that position of the bill's list is zeroed, not removed: the
    // server learns of the cancellation with the next close of the table.
    void RemoveDiscount(int aPosition);

    // Discounted lines plus every table discount, cancelled ones included.
    int TotalDiscountsCount() const;
    // The rows from the top: the cancel key's tag and the two labels.
    struct TRowView {
        QString Name;
        QString Value;
    };
    std::vector<TRowView> Rows() const;
    // The cancel key of the row at that index from the top.
    QWidget* CancelKey(int aRow) const;

private:
    QFrame* AddRow(const QString& aName, const QString& aValue);
    void Rebuild();

    TFrameOrder* fBill = nullptr;
    QWidget* fCanvas;
    QVBoxLayout* fLayout;
    std::vector<QFrame*> fRows; // top first
};
