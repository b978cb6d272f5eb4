#pragma once

#include "core/NumberText.h"

#include <QString>
#include <vector>

// What one payment method paid of an order: a payment split between methods has a part for
// each.
struct TPaymentPart {
    QString Method; // "CASH", "CREDIT_CARD", "TICKET" or "ENTERPRISE_ACCOUNT"
    Extended Amount = 0;

    bool operator==(const TPaymentPart&) const = default;
};

using TPaymentParts = std::vector<TPaymentPart>;

// How the receipt names a method: "Hotově", "Kartou", "Stravenkami", "Účet podniku".
QString PaidByText(const QString& aMethod);
