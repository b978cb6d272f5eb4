/*
 * Splits the main window into the keypad, bill, summary, note, catalogue columns, map and header
 * keys for one size and mode. ComputeMainLayout works from the right edge leftwards: the keypad
 * and bill each take about a quarter of the width, and the two catalogue columns share what is
 * left. Map mode then moves the keypad and header keys. The result is pure geometry, with no
 * widgets touched.
 */
#include "shell/MainLayout.h"

#include "core/NumberText.h"

#include <algorithm>

namespace {

// The sections' common top edge, below the header row.
constexpr int kTop = 70;
// Caps only the keypad; the bill keeps the full quarter on wide screens.
constexpr int kKeypadMaxWidth = 327;

int RoundInt(Extended aValue) {
    return static_cast<int>(RoundToEven(aValue));
}

} // namespace

int KeypadRowHeight(int aKeypadHeight) {
    // For example, a keypad 700 high gives 708 / 9 ≈ 78.7, so a row of 79.
    return RoundInt((aKeypadHeight + 8) / Extended(9));
}

TMainLayout ComputeMainLayout(const TMainLayoutInput& aInput) {
    const int W = aInput.Width;
    const int H = aInput.Height;
    const int sbs = aInput.SpaceBetweenSections;
    const int quarter = RoundInt(W / Extended(4));
    TMainLayout l;

    // For example, W 1280 and sbs 5 give quarter 320, keypad and bill 315 each, keypadLeft 640 and
    // billLeft 960, so the bill ends at 1275 with one sbs of margin.
    const int keypadWidth = std::min(quarter - sbs, kKeypadMaxWidth);
    const int billWidth = quarter - sbs;
    const int keypadHeight = H - 100;
    const int keypadLeft = W - keypadWidth - billWidth - 2 * sbs;
    const int billLeft = keypadLeft + keypadWidth + sbs;
    l.Keypad = QRect(keypadLeft, kTop, keypadWidth, keypadHeight);

    // The summary's bottom meets the keypad's bottom, kTop + keypadHeight.
    const int summaryTop = keypadHeight - aInput.SummaryHeight + kTop;
    // The bill ends 8 above the summary; a visible note takes its height plus another 8 gap out of
    // the bill.
    int billHeight = H - aInput.SummaryHeight - 108;
    if (aInput.NoteVisible)
        billHeight -= aInput.NoteHeight + 8;
    l.Bill = QRect(billLeft, kTop, billWidth, billHeight);
    l.Summary = QRect(billLeft, summaryTop, billWidth, aInput.SummaryHeight);
    // Computed even when the note is hidden, so it can be shown without a new layout.
    l.Note = QRect(billLeft, summaryTop - aInput.NoteHeight - 8, billWidth, aInput.NoteHeight);
    l.Title = QRect(billLeft, 8, billWidth, aInput.Logout.height());

    const int half = RoundInt((W - billWidth - keypadWidth - 3 * sbs) / Extended(2));
    l.Categories = QRect(4, kTop, half, keypadHeight);
    l.Products = QRect(l.Categories.left() + half + 2, kTop, half - sbs, keypadHeight);

    l.LabelLogedUserLeft = aInput.DisplayIconUser ? 72 : 10;
    // The logout key sits flush with the right end of the categories column.
    l.Logout = QRect(half - aInput.Logout.width(), aInput.Logout.top(), aInput.Logout.width(),
                     aInput.Logout.height());
    l.ImageCategory = QRect(l.Products.left() + 8, aInput.Logout.top(), aInput.ImageCategoryWidth,
                            aInput.Logout.height());
    l.LabelCategoryLeft = l.ImageCategory.left() + l.ImageCategory.width() + 8;

    const int headWidth = aInput.PayKey.width();
    // The "Uzávěrka" key stands above the keypad's "Platba" key with that key's width.
    l.Uzaverka = QRect(keypadLeft + aInput.PayKey.left(), aInput.Logout.top(), headWidth,
                       aInput.Logout.height());
    l.Inventura = QRect(keypadLeft + 2, aInput.Logout.top(), headWidth, aInput.Logout.height());
    l.Map = QRect(4, kTop, W - keypadWidth - 2 * sbs, keypadHeight);

    // The keypad moves right to end flush with the bill's right edge. The header keys follow the
    // category image, and Bar is left of the title. Bar stays an empty rect outside map mode.
    if (aInput.MapMode) {
        l.Keypad.moveLeft(billLeft + billWidth - keypadWidth);
        l.Title = QRect(l.Keypad.left(), 8, keypadWidth, aInput.Logout.height());
        l.Inventura.moveLeft(l.ImageCategory.left());
        l.Uzaverka.moveLeft(l.Inventura.left() + l.Inventura.width() + aInput.SpaceBetweenButtons);
        l.Bar = QRect(l.Title.left() - sbs - l.Uzaverka.width(), aInput.Logout.top(),
                      l.Uzaverka.width(), aInput.Logout.height());
    }
    return l;
}
