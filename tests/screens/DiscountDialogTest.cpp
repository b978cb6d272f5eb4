/*
 * Checks TFormOrderDiscount against a bill from BillTest. Shown prepares the dialog with no line
 * checked, loads the bill's discounts into its list and shows it afresh. The dialog is 480 wide
 * with the list hidden while the bill has no discounts, and 745 wide with the list shown once it
 * has some. Each row's cancel key removes the discount of its own row, even when ids repeat or the
 * bill is reloaded. The read-back value and count follow the percent or amount choice, the
 * selected or all choice, and the keyed digits.
 */
#include "BillFixture.h"
#include "dialogs/discount/FormOrderDiscount.h"
#include "dialogs/discount/FrameOrdersDiscountsList.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculatorMini.h"

#include <QLabel>

namespace {

class DiscountDialog : public BillTest {
protected:
    // The dialog as "Sleva" prepares it for the bill with no line checked, shown.
    TFormOrderDiscount& Shown() {
        fDialog.ClearForm();
        fDialog.SetSelectedProduct(false, 1, nullptr);
        fDialog.DiscountsList().SetBill(&fBill);
        fDialog.DiscountsList().ClearList();
        fDialog.DiscountsList().LoadList();
        // Hiding first makes show() act again on a dialog that is already visible. Calling show()
        // on a visible widget does nothing.
        fDialog.hide();
        fDialog.show();
        return fDialog;
    }

    TFormOrderDiscount fDialog;
};

} // namespace

TEST_F(DiscountDialog, TheListAndItsWidthShowOnlyWhileTheBillHasDiscounts) {
    fBill.AddProduct(1, 2, false);
    EXPECT_EQ(480, Shown().width());
    EXPECT_FALSE(fDialog.DiscountsList().isVisible());
    EXPECT_FALSE(fDialog.ButtonNaVse->isVisible());
    EXPECT_EQ(u"Sleva na celý lístek"_s, fDialog.Label3->text());
    // The cancel key sits its own width of 89 plus an 8-pixel margin from the right edge: x is 480
    // - 89 - 8 = 383.
    EXPECT_EQ(480 - 89 - 8, fDialog.ButtonCancel->x());

    // Two table discounts not sent yet: both have the id 0, each a key of its own.
    fBill.AddDeskDiscount(u"$"_s, 5, 0);
    fBill.AddDeskDiscount(u"$"_s, 7, 0);
    EXPECT_EQ(745, Shown().width());
    EXPECT_TRUE(fDialog.DiscountsList().isVisible());
    TFrameOrdersDiscountsList& list = fDialog.DiscountsList();
    ASSERT_EQ(2u, list.Rows().size());
    // The first row shows the later discount of 7. Clicking its key must remove that 7 and leave
    // the 5, even though both discounts have id 0.
    EXPECT_EQ(u"-7 Kč"_s, list.Rows()[0].Value);
    static_cast<QAbstractButton*>(list.CancelKey(0))->click();
    // The discount of that row went, not the first one with the same id.
    ASSERT_EQ(1u, list.Rows().size());
    EXPECT_EQ(u"-5 Kč"_s, list.Rows()[0].Value);
    ASSERT_EQ(1u, fBill.Discounts().size());
    EXPECT_EQ(5, fBill.Discounts()[0]->Discount);

    static_cast<QAbstractButton*>(list.CancelKey(0))->click();
    EXPECT_TRUE(list.Rows().empty());
    // Cancelling the last discount leaves a sum of 0, and the dialog returns to its narrow width.
    EXPECT_EQ(0, fBill.GetSumDiscount());
    EXPECT_EQ(480, Shown().width());
}

// A notification reloads the table while the list is open: each row's key still cancels
// the discount of its own line, and a sent line's discount can be cancelled too.
TEST_F(DiscountDialog, ARowCancelsItsOwnDiscountAfterTheBillChanged) {
    AddSentLine(5, 1, 2);
    AddSentLine(6, 2, 1);
    fBill.AddLineDiscount(5, 2, u"$"_s, 5);
    fBill.AddLineDiscount(6, 1, u"%"_s, 10);
    TFrameOrdersDiscountsList& list = Shown().DiscountsList();
    ASSERT_EQ(2u, list.Rows().size());
    QAbstractButton* goulashKey = nullptr;
    // Rows are found by name, because the test does not rely on the order in which the list lays
    // out lines.
    for (size_t row = 0; row < list.Rows().size(); ++row)
        if (list.Rows()[row].Name == u"Guláš"_s)
            goulashKey = static_cast<QAbstractButton*>(list.CancelKey(int(row)));
    ASSERT_TRUE(goulashKey);

    AddSentLine(7, 3, 4); // another till's kofola arrives
    // The key is looked up again after the new line arrives, because the reload rebuilt the rows.
    for (size_t row = 0; row < list.Rows().size(); ++row)
        if (list.Rows()[row].Name == u"Guláš"_s)
            goulashKey = static_cast<QAbstractButton*>(list.CancelKey(int(row)));
    goulashKey->click();
    EXPECT_TRUE(fBill.Line(6)->DiscountType.str().isEmpty());
    EXPECT_EQ(fBill.Line(5)->Discount, 5);
    ASSERT_EQ(1u, list.Rows().size());
    EXPECT_EQ(u"Pivo"_s, list.Rows()[0].Name);
}

TEST_F(DiscountDialog, ValueAndCountFollowTheChoices) {
    fBill.AddProduct(1, 5, false);
    const TBillLine* line = Lines().front();
    struct Case {
        const char* name;
        bool percent;
        bool all;
        QString keyed;
        Extended value;
        Extended count;
    };
    // As a percent, a keyed 150 is capped at 100. As an amount it stays 150. With no digits keyed
    // and "all" chosen, the value reads 1 and the count is the line's whole 5 rather than the
    // selected 2.
    const Case cases[] = {
        {"percent over 100", true, false, u"150"_s, 100, 2},
        {"amount over 100", false, false, u"150"_s, 150, 2},
        {"untouched", false, true, QString(), 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fDialog.ClearForm();
        fDialog.SetSelectedProduct(true, 2, line);
        // The selected key's caption shows the count passed to SetSelectedProduct.
        EXPECT_EQ(u"Vybrané, celkem 2"_s, fDialog.ButtonVybrane->text());
        (c.percent ? fDialog.ButtonPercent : fDialog.ButtonAmount)->click();
        (c.all ? fDialog.ButtonNaVse : fDialog.ButtonVybrane)->click();
        for (QChar digit : c.keyed)
            fDialog.Keypad().findChild<TRestActionButton*>(u"Button"_s + digit)->click();
        EXPECT_TRUE(fDialog.GetDiscountToProduct());
        EXPECT_EQ(c.percent ? u"%"_s : u"$"_s, fDialog.GetDiscountType());
        EXPECT_EQ(c.value, fDialog.GetDiscountValue());
        EXPECT_EQ(c.count, fDialog.GetProductCount());
    }
}
