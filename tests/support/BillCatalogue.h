#pragma once

#include "core/NumberText.h"
#include "orders/bill/DeskSnapshot.h"

#include <QString>

// A catalogue of a few products, a signed-in manager (user 7) and a fixed time, for as long
// as it lives:
//   1 Pivo   45 (half 25), FULL / REDUCED 40 take-away, category 1 (#FF0000)
//   2 Guláš  150 (half 90), REDUCED 150 eating in, category 2 (#00FF00)
//   3 Kofola 30, no half portion, category 1
class TBillCatalogue {
public:
    TBillCatalogue();
    ~TBillCatalogue();
    TBillCatalogue(const TBillCatalogue&) = delete;
    TBillCatalogue& operator=(const TBillCatalogue&) = delete;
};

// A line as the server sends it: aCount items of a catalogue product, all sent.
void AddSentLine(TDeskSnapshot& aSnapshot, int aID, int aProductID, Extended aCount);
