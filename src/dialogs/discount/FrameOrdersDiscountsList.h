#pragma once

#include <QPointer>
#include <QScrollArea>
#include <vector>

class QFrame;
class QVBoxLayout;
class TBill;

// The discounts a bill already has, one row each with a key that cancels it at once: the
// discounted lines first, then the discounts on the whole bill. Rows name their line or
// discount by key, and follow the bill when it changes while the list is open.
class TFrameOrdersDiscountsList : public QScrollArea {
    Q_OBJECT

public:
    explicit TFrameOrdersDiscountsList(QWidget* aParent = nullptr);

    // The bill whose discounts the list shows and cancels (the main window's).
    void SetBill(TBill* aBill);

    void ClearList();
    void LoadList();
    // The line loses its discount; the server learns of it with the next close of the table.
    void RemoveDiscountProduct(int aKey);
    // The discount on the whole bill goes.
    void RemoveDiscount(int aKey);

    // Discounted lines plus the discounts on the whole bill.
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

    QPointer<TBill> fBill;
    QWidget* fCanvas;
    QVBoxLayout* fLayout;
    std::vector<QFrame*> fRows; // top first
};
