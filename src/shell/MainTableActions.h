#pragma once

#include "screens/calculator/CalculatorActions.h"

class TFormMain;

// The main keypad's keys that act on the whole table: open, close, pay, preview and note.
TCalculatorActions MainTableActions(TFormMain& aForm);

// "Platba" / "Rychlá platba" after the bill was sent: the payment dialog for the main bill.
void PayMainBill(TFormMain& aForm, bool aIsSpeedPay);
