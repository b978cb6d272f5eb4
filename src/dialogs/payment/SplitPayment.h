#pragma once

#include "orders/PaymentPart.h"

// The parts of one payment taken so far: an amount keyed below what is left is taken by the
// method chosen, and what remains is paid by another.
class TSplitPayment {
public:
    void Clear() { fTaken.clear(); }
    bool Started() const { return !fTaken.empty(); }
    const TPaymentParts& Taken() const { return fTaken; }
    Extended TakenSum() const;

    // What is left of aTotal after the parts taken.
    Extended Rest(Extended aTotal) const { return aTotal - TakenSum(); }
    // An amount received that leaves some of the rest to pay by another method.
    bool IsPart(Extended aTotal, Extended aReceived) const {
        return aReceived > 0 && aReceived < Rest(aTotal);
    }
    void Take(const QString& aMethod, Extended aAmount);
    // The parts once aMethod pays the rest, one per method; none when aMethod pays it all.
    TPaymentParts Finish(Extended aTotal, const QString& aMethod) const;

private:
    TPaymentParts fTaken;
};
