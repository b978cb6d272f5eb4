#pragma once

#include "core/NumberText.h"

#include <QString>
#include <functional>
#include <optional>

class TBillLine;

// What the discount dialog is given when "Sleva" is pressed.
struct TDiscountRequest {
    const TBillLine* CheckedItem = nullptr; // the checked line, if any
    Extended Count = 0;                     // the keyed count
};

// The discount the dialog confirmed.
struct TDiscountChoice {
    bool ForProduct = false; // on the checked line; otherwise on the whole table
    Extended ProductCount = 0;
    QString DiscountType;
    Extended Discount = 0;
};

// The note dialog's title and text.
struct TNoteRequest {
    QString Title;
    QString Note;
};

// Which table "Otevřít stůl" opens: the main bill's, or a side of the transfer dialog.
enum class TOpenTableTarget { Bill, TransferLeft, TransferRight };

// The keys of the main keypad whose work belongs to other windows reach them here, one
// function per window or action; the window hosting the keypad fills them in. An empty
// function leaves its key without effect.
struct TCalculatorActions {
    // "Platba" and "Rychlá platba": send the bill, then pay it (quick payment pays at once
    // in cash without showing the payment dialog).
    std::function<void(bool aIsSpeedPay)> Pay;
    // "<< Platit" / "Platit >>": submit the transfer, then pay that side's table.
    std::function<void(bool aLeft)> PayTransfer;
    // "Sleva": the discount dialog; nothing when it was cancelled.
    std::function<std::optional<TDiscountChoice>(const TDiscountRequest&)> Discount;
    // "Poznámka": the note dialog placed over the product panel; nothing when cancelled.
    std::function<std::optional<QString>(const TNoteRequest&)> EditNote;
    // "Storno položky": the cancellation dialog for line aKey; true when it was confirmed.
    std::function<bool(int aKey, Extended aCount, Extended aPrice)> Storno;
    // "Tisk náhledu": the receipt preview of the bill.
    std::function<void()> PrintPreview;
    // "Správce": the settings manager.
    std::function<void()> SettingsManager;
    // "Zavřít stůl": send the bill, return to the startup table, refresh the map.
    std::function<void()> CloseTable;
    // "Otevřít stůl": create the table of that name on the server and show it.
    std::function<void(const QString& aDeskName, TOpenTableTarget aTarget)> OpenTable;
    // "Přesun položek": send the bill and open the transfer dialog.
    std::function<void()> MoveItems;
    // "Přesun nových položek": open the transfer dialog without sending the bill.
    std::function<void()> MoveNewItems;
    // "Rozdělit účet": part of the table moves to a new table, which is then paid.
    std::function<void()> SplitBill;
    // "Zavřít přesun položek" on the transfer dialog's keypad: close that dialog.
    std::function<void()> CloseTransfer;
};
