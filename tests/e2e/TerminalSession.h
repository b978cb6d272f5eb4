#pragma once

#include "api/DeskContent.h"
#include "orders/DataOrderItem.h"

#include <QString>
#include <memory>

// What a terminal does at sign-in and at the bill, through the request classes, for the
// end-to-end runs: the demo restaurant's API client, catalogue and users.
namespace e2e {

// Points the requests at the server; sets the demo API login and key.
void UseServer(const QString& aAddress);
// Registers the device and signs in the user with that code; false with the reason.
bool SignIn(const QString& aCode, QString& aError);

// A bill line as the keypad makes it from a catalogue product (downloaded when needed).
std::unique_ptr<TDataOrderItem> Line(int aProductID, Extended aCount);
// A line discount: that percent of the line.
void DiscountPercent(TDataOrderItem& aLine, Extended aPercent);

// The whole crowns to pay, as the bill rounds them: the lines after their discounts, then
// the desk's discounts, each rounded to the nearest crown (ties to even), never below zero.
Extended ExpectedTotal(const TDeskContent& aContent);

} // namespace e2e
