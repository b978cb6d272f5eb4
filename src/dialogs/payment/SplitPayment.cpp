/*
 * Records the parts of one payment in the order they were taken. When the payment is finished, it
 * merges them into one amount per method and adds the rest of the total under the final method.
 */
#include "dialogs/payment/SplitPayment.h"

#include <algorithm>

Extended TSplitPayment::TakenSum() const {
    Extended sum = 0;
    for (const TPaymentPart& part : fTaken)
        sum += part.Amount;
    return sum;
}

void TSplitPayment::Take(const QString& aMethod, Extended aAmount) {
    fTaken.push_back({aMethod, aAmount});
}

TPaymentParts TSplitPayment::Finish(Extended aTotal, const QString& aMethod) const {
    if (fTaken.empty())
        return {};
    TPaymentParts parts;
    const auto add = [&parts](const TPaymentPart& aPart) {
        const auto same = std::find_if(parts.begin(), parts.end(), [&](const TPaymentPart& part) {
            return part.Method == aPart.Method;
        });
        if (same != parts.end())
            same->Amount += aPart.Amount;
        else
            parts.push_back(aPart);
    };
    for (const TPaymentPart& part : fTaken)
        add(part);
    add({aMethod, Rest(aTotal)});
    // Cash 40 taken, then cash paying the rest, merges to a single part: that is no split, so the
    // result is empty.
    if (parts.size() == 1)
        return {};
    return parts;
}
