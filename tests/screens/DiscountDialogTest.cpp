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
        fDialog.DiscountsList().SetBill(&fFrame);
        fDialog.DiscountsList().ClearList();
        fDialog.DiscountsList().LoadList();
        fDialog.hide();
        fDialog.show();
        return fDialog;
    }

    TFormOrderDiscount fDialog;
};

} // namespace

TEST_F(DiscountDialog, TheListAndItsWidthShowOnlyOnceTheBillHasDiscountsCancelledOnesIncluded) {
    Items().Add(1, 2, 0, false, false);
    EXPECT_EQ(480, Shown().width());
    EXPECT_FALSE(fDialog.DiscountsList().isVisible());
    EXPECT_FALSE(fDialog.ButtonNaVse->isVisible());
    EXPECT_EQ(u"Sleva na celý lístek"_s, fDialog.Label3->text());
    EXPECT_EQ(480 - 89 - 8, fDialog.ButtonCancel->x());

    // Two table discounts not sent yet: both have the id 0.
    Items().AddDiscount(nullptr, 0, u"$"_s, 5);
    Items().AddDiscount(nullptr, 0, u"$"_s, 7);
    EXPECT_EQ(745, Shown().width());
    EXPECT_TRUE(fDialog.DiscountsList().isVisible());
    TFrameOrdersDiscountsList& list = fDialog.DiscountsList();
    ASSERT_EQ(2u, list.Rows().size());
    EXPECT_EQ(u"-7 Kč"_s, list.Rows()[0].Value);
    static_cast<QAbstractButton*>(list.CancelKey(0))->click();
    // The discount of that row went, not the first one with the same id.
    ASSERT_EQ(1u, list.Rows().size());
    EXPECT_EQ(u"-5 Kč"_s, list.Rows()[0].Value);
    EXPECT_EQ(5, Items().GetDiscounts()[0]->Discount);
    EXPECT_EQ(0, Items().GetDiscounts()[1]->Discount);

    static_cast<QAbstractButton*>(list.CancelKey(0))->click();
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_EQ(0, Items().GetSumDiscount());
    // Both zeroed entries still count: the list keeps its place.
    EXPECT_EQ(745, Shown().width());
}

TEST_F(DiscountDialog, ValueAndCountFollowTheChoices) {
    Items().Add(1, 5, 0, false, false);
    const TFrameDataOrderItem* line = Lines().front();
    struct Case {
        const char* name;
        bool percent;
        bool all;
        QString keyed;
        Extended value;
        Extended count;
    };
    const Case cases[] = {
        {"percent over 100", true, false, u"150"_s, 100, 2},
        {"amount over 100", false, false, u"150"_s, 150, 2},
        {"untouched", false, true, QString(), 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fDialog.ClearForm();
        fDialog.SetSelectedProduct(true, 2, line);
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
