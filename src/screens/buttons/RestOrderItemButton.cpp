/*
 * Paints one bill line and routes its clicks so that ButtonClicked follows clicked() once per real
 * click. Mouse and key releases and click() all run through ReleaseThenNotify. It clears fClicked,
 * lets the base release run, and emits only if that release reached nextCheckState (which flips
 * the check and sets fClicked) and the button still exists. DisableChecking stops clicks at every
 * entry: presses miss hitButton, key presses are ignored and click() returns at once.
 */
#include "screens/buttons/RestOrderItemButton.h"

#include "screens/buttons/ButtonText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

TRestOrderItemButton::~TRestOrderItemButton() = default;

void TRestOrderItemButton::SetItemsCount(Extended aValue) {
    Change(fItemsCount, aValue);
}

void TRestOrderItemButton::SetChecked(bool aValue) {
    Change(fChecked, aValue);
}

void TRestOrderItemButton::SetDisableChecking(bool aValue) {
    Change(fDisableChecking, aValue);
}

void TRestOrderItemButton::SetAddingCountInfo(const QString& aValue) {
    Change(fAddingCountInfo, aValue);
}

void TRestOrderItemButton::SetDiscountInfo(const QString& aValue) {
    Change(fDiscountInfo, aValue);
}

void TRestOrderItemButton::SetDiscount(Extended aValue) {
    Change(fDiscount, aValue);
}

void TRestOrderItemButton::SetNote(const QString& aValue) {
    Change(fNote, aValue);
}

TDataOrderItem& TRestOrderItemButton::OrderItem() {
    if (!fOrderItem)
        fOrderItem = std::make_unique<TDataOrderItem>();
    return *fOrderItem;
}

void TRestOrderItemButton::click() {
    if (fDisableChecking)
        return;
    // QAbstractButton::click runs nextCheckState and clicked() before returning, so fClicked is
    // settled when the lambda ends.
    ReleaseThenNotify([this] { QAbstractButton::click(); });
}

bool TRestOrderItemButton::hitButton(const QPoint& aPos) const {
    // While checking is disabled, no point counts as inside, so a mouse press starts no click.
    return !fDisableChecking && TBaseRestButton::hitButton(aPos);
}

void TRestOrderItemButton::nextCheckState() {
    SetChecked(!fChecked);
    fClicked = true;
}

void TRestOrderItemButton::keyPressEvent(QKeyEvent* aEvent) {
    if (fDisableChecking)
        aEvent->ignore();
    else
        TBaseRestButton::keyPressEvent(aEvent);
}

void TRestOrderItemButton::keyReleaseEvent(QKeyEvent* aEvent) {
    ReleaseThenNotify([this, aEvent] { TBaseRestButton::keyReleaseEvent(aEvent); });
}

void TRestOrderItemButton::mouseReleaseEvent(QMouseEvent* aEvent) {
    ReleaseThenNotify([this, aEvent] { TBaseRestButton::mouseReleaseEvent(aEvent); });
}

// clicked() reaches its receivers inside the release; ButtonClicked() follows once
// they are done, unless one of them freed the button.
template <class Release> void TRestOrderItemButton::ReleaseThenNotify(Release&& aRelease) {
    // A release that makes no click, such as one outside the button, leaves this false and sends
    // nothing.
    fClicked = false;
    // A receiver of clicked() may delete the button; the guard then turns null and the button is
    // not touched again.
    QPointer<TRestOrderItemButton> guard(this);
    aRelease();
    if (guard && fClicked) {
        // Reset before emitting, so nothing left over can trigger a second ButtonClicked.
        fClicked = false;
        emit ButtonClicked(this);
    }
}

void TRestOrderItemButton::DrawButton(QPainter& aPainter, const QRect& aRect) const {
    aPainter.fillRect(aRect, fChecked ? ButtonColors::CheckedBlue : ButtonColors::Silver);
    const TStripeLayout layout = StripeLayout(aRect);
    aPainter.fillRect(layout.Stripe, BackColor());
    const QRect area = layout.TextArea;

    QFont bold = aPainter.font();
    bold.setBold(true);
    QFont regular = aPainter.font();
    regular.setBold(false);
    // White text on the checked blue, black on silver.
    aPainter.setPen(fChecked ? QColor(Qt::white) : QColor(Qt::black));

    aPainter.setFont(bold);
    const QString caption = fNote.isEmpty() ? text() : text() + QStringLiteral(" (") + fNote + u')';
    // A discount takes the middle row, so the caption is held to one line instead of two.
    const bool hasDiscount = !fDiscountInfo.isEmpty() || fDiscount != 0;
    DrawText(aPainter, area, taTop | taLeft, hasDiscount ? 1 : 2, caption);

    aPainter.setFont(regular);
    DrawText(aPainter, area, taBottom | taLeft, 1, DisplayPrice(Price()));
    // Counts are centred along the bottom, followed by the adding info.
    DrawText(aPainter, area, taBottom | taClient, 1, DisplayCounts(fItemsCount) + fAddingCountInfo);
    DrawText(aPainter, area, taClient | taLeft, 1, fDiscountInfo);
    if (fDiscount != 0)
        DrawText(aPainter, area, taClient | taRight, 1, DisplayPrice(-fDiscount));

    aPainter.setFont(bold);
    // Line total: a price of 45, 2 items and a discount of 10 give 80.
    DrawText(aPainter, area, taBottom | taRight, 1,
             DisplayPrice(Price() * fItemsCount - fDiscount));
}
