#pragma once

#include "orders/DataOrderItem.h"
#include "screens/buttons/BaseRestButton.h"

#include <memory>

// A line of a bill: name and note, unit price, counts, discount and line total beside
// the category stripe. A click toggles the check, then sends clicked() and
// ButtonClicked(); while checking is disabled a click does nothing.
class TRestOrderItemButton : public TBaseRestButton {
    Q_OBJECT

public:
    using TBaseRestButton::TBaseRestButton;
    ~TRestOrderItemButton() override;

    Extended ItemsCount() const { return fItemsCount; }
    void SetItemsCount(Extended aValue);
    bool Checked() const { return fChecked; }
    void SetChecked(bool aValue);
    bool DisableChecking() const { return fDisableChecking; }
    void SetDisableChecking(bool aValue);
    QString AddingCountInfo() const { return fAddingCountInfo; }
    void SetAddingCountInfo(const QString& aValue);
    QString DiscountInfo() const { return fDiscountInfo; }
    void SetDiscountInfo(const QString& aValue);
    Extended Discount() const { return fDiscount; }
    void SetDiscount(Extended aValue);
    int SubGroup() const { return fSubGroup; }
    void SetSubGroup(int aValue) { fSubGroup = aValue; }
    QString Note() const { return fNote; }
    void SetNote(const QString& aValue);
    // The copy of the line the button shows, made on first use.
    TDataOrderItem& OrderItem();

    // The click of the line, also for code: honours DisableChecking and sends
    // ButtonClicked() after clicked().
    void click();

protected:
    void DrawButton(QPainter& aPainter, const QRect& aRect) const override;
    bool hitButton(const QPoint& aPos) const override;
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* aEvent) override;
    void keyReleaseEvent(QKeyEvent* aEvent) override;
    void mouseReleaseEvent(QMouseEvent* aEvent) override;

private:
    template <class Release> void ReleaseThenNotify(Release&& aRelease);

    Extended fItemsCount = 0;
    bool fChecked = false;
    bool fDisableChecking = false;
    QString fAddingCountInfo;
    QString fDiscountInfo;
    Extended fDiscount = 0;
    int fSubGroup = 0;
    QString fNote;
    std::unique_ptr<TDataOrderItem> fOrderItem;
    bool fClicked = false;
};
