/*
 * Builds the discount, cancellation and closed-orders dialogs as children of the main window and
 * shows each one modally over it. CreateOrderDialogs makes them once and the terminal stores them
 * with SetOrderDialogs. Each Show function then reads them back through OrderDialogs() and returns
 * quietly if one is missing. Results go back as a TDiscountChoice or through the table's
 * SaveStorno.
 */
#include "shell/MainOrderDialogs.h"

#include "api/bill/DeskOperations.h"
#include "dialogs/discount/FormOrderDiscount.h"
#include "dialogs/discount/FrameOrdersDiscountsList.h"
#include "dialogs/orders/FormClosedOrders.h"
#include "dialogs/orders/FrameOrdersList.h"
#include "dialogs/storno/FormDeskStorno.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/catalogue/FrameProducts.h"
#include "screens/order/FrameOrder.h"
#include "shell/FormMain.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Darkens the main window while a dialog is shown over it.
class TDimmer {
public:
    // The shade covers the window's rect as it is now and does not follow later resizes.
    explicit TDimmer(QWidget& aWindow) : fShade(new QWidget(&aWindow)) {
        fShade->setObjectName(QStringLiteral("Dimmer"));
        fShade->setAttribute(Qt::WA_StyledBackground);
        fShade->setStyleSheet(QStringLiteral("background:rgba(0,0,0,140)"));
        fShade->setGeometry(aWindow.rect());
        fShade->raise();
        fShade->show();
    }
    // Deleted when the dimmer leaves scope, so every return after construction removes the shade.
    ~TDimmer() { delete fShade; }
    TDimmer(const TDimmer&) = delete;
    TDimmer& operator=(const TDimmer&) = delete;

private:
    QWidget* fShade;
};

template <class TDialog> TDialog* Child(TFormMain& aForm, const QString& aName) {
    auto* dialog = new TDialog(&aForm);
    // Named so the dialog can be found among the window's children.
    dialog->setObjectName(aName);
    return dialog;
}

} // namespace

TOrderDialogs CreateOrderDialogs(TFormMain& aForm) {
    TOrderDialogs dialogs;
    dialogs.Discount = Child<TFormOrderDiscount>(aForm, QStringLiteral("FormOrderDiscount"));
    dialogs.Storno = Child<TFormDeskStorno>(aForm, QStringLiteral("FormDeskStorno"));
    // Left without an object name, unlike the other two.
    dialogs.ClosedOrders = new TFormClosedOrders(&aForm);
    return dialogs;
}

std::optional<TDiscountChoice> ShowDiscountDialog(TFormMain& aForm,
                                                  const TDiscountRequest& aRequest) {
    // Returns nothing for a non-manager, a missing dialog or a cancelled dialog.
    if (!GetUser().IsManager)
        return std::nullopt;
    if (!aForm.OrderDialogs().Discount)
        return std::nullopt;
    TFormOrderDiscount& dialog = *aForm.OrderDialogs().Discount;
    dialog.ClearForm();
    dialog.SetSelectedProduct(aRequest.CheckedItem != nullptr, aRequest.Count,
                              aRequest.CheckedItem);
    TFrameOrdersDiscountsList& list = dialog.DiscountsList();
    // The list is bound to the main bill and reloaded on every showing.
    list.SetBill(&aForm.MainBill());
    list.ClearList();
    list.LoadList();
    if (MessageBox::ShowModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    TDiscountChoice choice;
    choice.ForProduct = dialog.GetDiscountToProduct();
    // A discount on the whole bill carries a product count of 0.
    choice.ProductCount = choice.ForProduct ? dialog.GetProductCount() : 0;
    choice.DiscountType = dialog.GetDiscountType();
    choice.Discount = dialog.GetDiscountValue();
    return choice;
}

bool ShowDeskStorno(TFormMain& aForm, int aKey, Extended aCount, Extended aPrice) {
    TDeskOperations& desk = aForm.Desk();
    // A send or a payment of the table is under way: its lines are not to be touched now.
    if (desk.Busy() || !aForm.MainBill().Line(aKey))
        return false;
    // A notification may reload the table while the dialog is open: the line is found again
    // by its key.
    if (!aForm.OrderDialogs().Storno)
        return false;
    TFormDeskStorno& dialog = *aForm.OrderDialogs().Storno;
    // Made only after the checks, so the early returns never darken the window.
    const TDimmer dimmer(aForm);
    dialog.ClearForm();
    const TFrameProducts& products = aForm.Products();
    const TFrameCalculator& keypad = aForm.Keypad();
    // Anchored 8,8 inside the products panel in screen coordinates. For example, products 500 wide
    // and a keypad 315 wide give a width of 801.
    dialog.setGeometry(QRect(products.mapToGlobal(QPoint(8, 8)),
                             QSize(products.width() + keypad.width() - 14,
                                   keypad.height() - keypad.ButtonMoveItems->height() + 2)));
    dialog.SetCount(aCount);
    dialog.SetPrice(aPrice);
    if (MessageBox::ShowModal(dialog) != QDialog::Accepted)
        return false;
    // The result is SaveStorno's; a cancelled dialog gives false.
    return desk.SaveStorno(aKey, dialog.Count(), dialog.Price(), dialog.ToWareHouse());
}

void ShowClosedOrders(TFormMain& aForm) {
    if (!GetUser().IsManager || !aForm.OrderDialogs().ClosedOrders)
        return;
    TFormClosedOrders& window = *aForm.OrderDialogs().ClosedOrders;
    // Where the settings manager will stand: 80 % of the main window.
    const QRect area = aForm.geometry();
    // Integer tenths on each side: for example, 1280 × 800 gives margins of 128 and 80, leaving
    // 1024 × 640.
    window.setGeometry(area.adjusted(area.width() / 10, area.height() / 10, -area.width() / 10,
                                     -area.height() / 10));
    window.show();
    // The list is refreshed while the window is shown, then hidden so ShowModal shows it again.
    window.List->RefreshSez();
    window.hide();
    MessageBox::ShowModal(window);
}
