/*
 * Computes the VAT rows of a receipt in whole haléř, so the rows add up exactly. Split groups the
 * lines by rate, caps the bill discount at the lines' sum, and spreads the discount over the rates
 * in proportion. The rounding is then whatever separates the paid total from the discounted lines.
 */
#include "prints/ReceiptVat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ReceiptVat {

namespace {

// Amounts in haléř, so that the rows add up exactly.
std::int64_t Hellers(Extended aAmount) {
    return static_cast<std::int64_t>(RoundToEven(aAmount * 100));
}

Extended Crowns(std::int64_t aHellers) {
    return static_cast<Extended>(aHellers) / 100;
}

struct TRow {
    Extended Percent;
    std::int64_t Price;
};

// Rates are merged by exact equality of Percent and then sorted highest first.
std::vector<TRow> RowsByRate(const std::vector<TRate>& aLines) {
    std::vector<TRow> rows;
    for (const TRate& line : aLines) {
        const auto same = std::find_if(
            rows.begin(), rows.end(), [&](const TRow& row) { return row.Percent == line.Percent; });
        if (same != rows.end())
            same->Price += Hellers(line.Price);
        else
            rows.push_back({line.Percent, Hellers(line.Price)});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TRow& a, const TRow& b) { return a.Percent > b.Percent; });
    return rows;
}

// Each row's share of the discount; what the rounding of the shares leaves goes to the largest.
void SpreadDiscount(std::vector<TRow>& aRows, std::int64_t aLines, std::int64_t aDiscount) {
    if (aLines == 0 || aDiscount == 0)
        return;
    // For example, rows of 10000 and 5000 with a discount of 1000 take shares of 667 and 333,
    // leaving nothing over. Three rows of 100 with a discount of 100 take 33 each, and the
    // leftover 1 goes to the first row, because max_element picks the first of equal sizes.
    std::int64_t spread = 0;
    for (TRow& row : aRows) {
        const auto share = static_cast<std::int64_t>(std::llround(
            static_cast<long double>(aDiscount) * row.Price / static_cast<long double>(aLines)));
        row.Price -= share;
        spread += share;
    }
    const auto largest =
        std::max_element(aRows.begin(), aRows.end(), [](const TRow& a, const TRow& b) {
            return std::abs(a.Price) < std::abs(b.Price);
        });
    largest->Price -= aDiscount - spread;
}

} // namespace

TSplit Split(const std::vector<TRate>& aLines, Extended aBillDiscount, Extended aTotal) {
    std::vector<TRow> rows = RowsByRate(aLines);
    std::int64_t lines = 0;
    for (const TRow& row : rows)
        lines += row.Price;
    // A discount larger than the bill makes it free, not negative.
    std::int64_t discount = Hellers(aBillDiscount);
    // A discount of 200 Kč on lines of 150 Kč becomes 150 Kč, which leaves every row at zero.
    if (std::abs(discount) > std::abs(lines))
        discount = lines;
    SpreadDiscount(rows, lines, discount);

    TSplit split;
    for (const TRow& row : rows)
        split.Rows.push_back({row.Percent, Crowns(row.Price)});
    split.Discount = Crowns(discount);
    // For example, lines of 100.49 Kč with no discount and a total of 100 Kč give a rounding of
    // -0.49.
    split.Rounding = Crowns(Hellers(aTotal) - (lines - discount));
    return split;
}

// The tax is the part of a VAT-inclusive price: 121 at 21% gives 121 / 121 * 21 = 21.00.
Extended TaxOf(const TRate& aRow) {
    return RoundToEven(aRow.Price / (100 + aRow.Percent) * aRow.Percent * 100) / 100;
}

} // namespace ReceiptVat
