#pragma once

#include "core/NumberText.h"

#include <QDialog>
#include <vector>

class QFrame;
class QLabel;
class TBaseDataOrderItem;
class TFrameCalculatorMini;
class TFrameOrdersDiscountsList;
class TRestActionButton;

// Collects a discount: a percentage or an amount, on the checked line of the bill (on the
// keyed number of its items or on all of them) or, with no line checked, on the whole bill.
// It also lists the bill's discounts, each cancelled at once from there. The keypad applies
// the result.
class TFormOrderDiscount : public QDialog {
    Q_OBJECT
public:
    explicit TFormOrderDiscount(QWidget* aParent = nullptr);
    ~TFormOrderDiscount() override;

    void ClearForm();
    void SetSelectedProduct(bool aValue, Extended aInputCount,
                            const TBaseDataOrderItem* aOrderItem);
    bool GetDiscountToProduct() const { return DiscountToProduct; }
    QString GetDiscountType() const;
    Extended GetDiscountValue() const;
    Extended GetProductCount() const;

    void VolbaTypu(TRestActionButton* aSender);
    void VolbaNa(TRestActionButton* aSender);

    TFrameCalculatorMini& Keypad() { return *FrameCalculator; }
    TFrameOrdersDiscountsList& DiscountsList() { return *FrameOrdersDiscountsList; }

    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    TRestActionButton* ButtonCancel;
    TRestActionButton* ButtonPercent;
    TRestActionButton* ButtonAmount;
    TRestActionButton* ButtonNaVse;
    TRestActionButton* ButtonVybrane;
    TRestActionButton* ButtonSave;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    TRestActionButton* ChoiceKey(const QString& aName, const QString& aCaption, int aTop);
    QLabel* Caption(const QString& aText, int aLeft, int aTop);
    // Width by whether there are discounts to list; the frame follows the width.
    void FormActivate();

    bool DiscountToProduct = false;
    Extended ProductCount = 0;
    Extended ProductMaxCount = 0;

    QFrame* Panel1;
    std::vector<QFrame*> fStrips; // left, right, bottom
    TFrameCalculatorMini* FrameCalculator;
    TFrameOrdersDiscountsList* FrameOrdersDiscountsList;
};
