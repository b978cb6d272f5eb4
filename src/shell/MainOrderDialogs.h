#pragma once

#include "screens/calculator/CalculatorActions.h"

#include <optional>

class QDialog;
class TFormClosedOrders;
class TFormDeskStorno;
class TFormMain;
class TFormOrderDiscount;

// The main window's dialogs for discounts, cancelled items and closed orders, made by the
// terminal as children of the main window.
struct TOrderDialogs {
    TFormOrderDiscount* Discount = nullptr;
    TFormDeskStorno* Storno = nullptr;
    TFormClosedOrders* ClosedOrders = nullptr;
};
TOrderDialogs CreateOrderDialogs(TFormMain& aForm);

// "Sleva": the discount dialog for the checked line or the whole bill.
std::optional<TDiscountChoice> ShowDiscountDialog(TFormMain& aForm,
                                                  const TDiscountRequest& aRequest);
// "Storno položky": the cancellation dialog over the product panel, the window dimmed behind
// it; the bill sends the cancellation once it is confirmed.
bool ShowDeskStorno(TFormMain& aForm, int aKey, Extended aCount, Extended aPrice);
// The paid orders of the day with their detail, for a manager only.
void ShowClosedOrders(TFormMain& aForm);
