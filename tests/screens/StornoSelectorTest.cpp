#include "WidgetTestSupport.h"
#include "dialogs/storno/FormOrderStornoSelector.h"
#include "orders/DataOrder.h"
#include "screens/buttons/RestActionButton.h"

#include <gtest/gtest.h>

// The choices made for one order never carry over to the next: each starts with nothing back
// into stock and no corrective order.
TEST(StornoSelector, EveryOrderStartsWithTheSafeChoices) {
    TFormOrderStornoSelector selector;
    TDataOrder first;
    first.ID = 11;
    selector.SetOrder(&first);
    selector.BtnWarehouseYES->click();
    selector.BtnRepairOrderYES->click();
    ASSERT_TRUE(selector.BtnWarehouseYES->Checked());
    ASSERT_TRUE(selector.BtnRepairOrderYES->Checked());

    TDataOrder second;
    second.ID = 12;
    selector.SetOrder(&second);
    EXPECT_TRUE(selector.BtnWarehouseNO->Checked());
    EXPECT_FALSE(selector.BtnWarehouseYES->Checked());
    EXPECT_TRUE(selector.BtnRepairOrderNO->Checked());
    EXPECT_FALSE(selector.BtnRepairOrderYES->Checked());
}
