/*
 * Walks one whole shift against an E2eServer using only the client's request classes. The steps
 * are device registration, manager sign-in, catalogue, closing a desk with discounts, a storno,
 * paying the desk, the day's sums and the closing. The steps must run in this order because each
 * uses an ID an earlier one produced: the desk, the beer's line and the order. The client state is
 * process-wide (GetUser, GetRestaurant, the caches), so SetUp and TearDown reset it around the
 * test.
 */
#include "E2eServer.h"
#include "TerminalSession.h"
#include "api/ApiAccess.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestCategoriesList.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "api/ClientRequestOrders.h"
#include "api/ClientRequestProductsList.h"
#include "api/ClientRequestUsers.h"
#include "records/CategoriesCache.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"

#include <gtest/gtest.h>

namespace {

class Shift : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::UseServer(fServer.address());
        GetCategoriesCache().Clear();
        GetProductsCache().Clear();
    }
    // The signed-in user and the restaurant are globals, so they are cleared here or the next test
    // would start signed in.
    void TearDown() override {
        GetUser().ClearData();
        GetRestaurant().ClearData();
    }

    E2eServer fServer{QStringLiteral("127.0.24.1")};
};

// Sums Count over every line of the product, so it gives the same total whether the server keeps
// one line or several. For example, lines of 2 and 1 give 3. The Extended sum is truncated by
// int().
int CountOf(const TOwningList<TDataOrderItem>& aItems, int aProduct) {
    Extended count = 0;
    for (const auto& item : aItems)
        if (item->IDProduct == aProduct)
            count += item->Count;
    return int(count);
}

} // namespace

TEST_F(Shift, AWholeShiftThroughTheRequests) {
    // Sign-in: a refused key first, then the device and the manager.
    GetApiAccess().Key = QStringLiteral("wrong");
    // The wrong key must be refused before the right one registers the device.
    EXPECT_FALSE(ClientAPI().RegisterDevice(false));
    GetApiAccess().Key = QStringLiteral("demo-key");
    ASSERT_TRUE(ClientAPI().RegisterDevice(false));
    EXPECT_EQ(GetRestaurant().Name.str(), QStringLiteral("Hostinec U Zlatého Čápa"));
    EXPECT_EQ(GetRestaurant().VatReduced, 15);
    TClientRequestUsers users;
    ASSERT_TRUE(users.ExecuteList());
    ASSERT_TRUE(users.Response.Users);
    EXPECT_EQ(users.Response.Users->size(), 3u);
    // A wrong PIN must be refused before the right one signs in.
    EXPECT_FALSE(ClientAPI().LoginUser(1, QStringLiteral("9999"), false));
    ASSERT_TRUE(ClientAPI().LoginUser(1, QStringLiteral("1111"), false));
    EXPECT_EQ(GetUser().Name.str(), QStringLiteral("Jana Nováková"));
    EXPECT_TRUE(GetUser().IsManager);

    // Catalogue.
    TClientRequestCategoriesList categories;
    ASSERT_TRUE(categories.Execute());
    EXPECT_EQ(categories.Response.Categories->size(), 10u);
    TClientRequestProductsList meals(8);
    ASSERT_TRUE(meals.Execute());
    ASSERT_FALSE(meals.Response.Products->empty());
    // The cache was empty after SetUp, yet it now holds more products than category 8 alone.
    EXPECT_GT(GetProductsCache().Count(), int(meals.Response.Products->size()));

    // A desk closed with 3 beers (59) and 2 pork necks (209) at 10 % off, and 20 off the desk.
    TClientRequestDesks desks;
    ASSERT_TRUE(desks.ExecuteCreate(QStringLiteral("Stůl 3"), GetUser().ID));
    ASSERT_TRUE(desks.Response.Status);
    const int desk = desks.Response.Desk->ID;
    auto beer = e2e::Line(1, 3);
    auto meal = e2e::Line(52, 2);
    e2e::DiscountPercent(*meal, 10);
    TDataDiscount deskDiscount;
    deskDiscount.DiscountType = QStringLiteral("$");
    deskDiscount.Discount = 20;
    deskDiscount.CreatedBy = GetUser().ID;
    const TDeskContent content{{beer.get(), meal.get()}, {&deskDiscount}, QStringLiteral("u okna")};
    EXPECT_EQ(e2e::ExpectedTotal(content), 533); // 177 + 376,2 → 553; − 20
    ASSERT_TRUE(desks.ExecuteClose(desk, content));
    ASSERT_TRUE(desks.Response.Status) << desks.Response.ErrorMessage.toStdString();

    ASSERT_TRUE(desks.ExecuteList());
    const TDataDesk* listed = nullptr;
    for (const auto& open : *desks.Response.Desks)
        if (open->ID == desk)
            listed = open.get();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->Name.str(), QStringLiteral("Stůl 3"));
    // The server's sum for the listed desk must match the local ExpectedTotal of 533.
    EXPECT_EQ(listed->_SumPrice, 533);

    // The desk's lines as the server keeps them; one beer is cancelled.
    TClientRequestDeskItems items;
    ASSERT_TRUE(items.ExecuteList(desk));
    ASSERT_TRUE(items.Response.OrderItems);
    ASSERT_EQ(items.Response.OrderItems->size(), 2u);
    EXPECT_EQ(items.Response.Note, QStringLiteral("u okna"));
    ASSERT_EQ(items.Response.Discounts->size(), 1u);
    EXPECT_EQ(items.Response.Discounts->at(0)->RealDiscount, 20);
    int beerLine = 0;
    for (const auto& line : *items.Response.OrderItems) {
        // After the close, every line counts as sent: ClosedCount equals Count.
        EXPECT_EQ(line->ClosedCount, line->Count);
        if (line->IDProduct == 1)
            beerLine = line->ID;
        else
            EXPECT_NEAR(double(line->RealDiscount), 41.8, 1e-9);
    }
    ASSERT_TRUE(items.ExecuteStorno(desk, beerLine, GetUser().ID, 1, 59, true));
    ASSERT_TRUE(items.Response.Status);
    EXPECT_EQ(items.Response.RealCount, 1);
    ASSERT_TRUE(items.ExecuteList(desk));
    // Three beers less the one cancelled leaves 2, whether the server shrinks the line or adds
    // another.
    EXPECT_EQ(CountOf(*items.Response.OrderItems, 1), 2);

    // Paying: 118 + 376,2 → 494; − 20 = 474.
    TClientRequestOrders orders;
    ASSERT_TRUE(orders.ExecuteCreateByDesk(desk, QStringLiteral("NORMAL"), QStringLiteral("CASH"),
                                           QStringLiteral("u okna"), GetUser().ID));
    ASSERT_TRUE(orders.Response.Status) << orders.Response.ErrorMessage.toStdString();
    EXPECT_EQ(orders.Response.Order->Total, 474);
    EXPECT_EQ(CountOf(*orders.Response.OrderItems, 1), 2);
    EXPECT_EQ(CountOf(*orders.Response.OrderItems, 52), 2);
    const int order = orders.Response.Order->ID;
    // A second order for the paid desk must fail. The check passes if the request fails or if it
    // returns a false Status.
    EXPECT_FALSE(orders.ExecuteCreateByDesk(desk, QStringLiteral("NORMAL"), QStringLiteral("CASH"),
                                            QString(), GetUser().ID) &&
                 orders.Response.Status);

    // The day's sums, the open orders, the closing.
    ASSERT_TRUE(orders.ExecuteSumOrdersToByClose());
    ASSERT_TRUE(orders.Response.Status);
    // Only this shift's order counts: all 474 in cash, nothing by card, nothing unpaid.
    EXPECT_EQ(orders.Response.SumCash, 474);
    EXPECT_EQ(orders.Response.SumCreditCard, 0);
    EXPECT_EQ(orders.Response.SumComplete, 474);
    EXPECT_EQ(orders.Response.SumDeliveryNormal, 474);
    EXPECT_EQ(orders.Response.SumNotPayed, 0);
    EXPECT_EQ(orders.Response.SumStornoCount, 1);
    EXPECT_EQ(orders.Response.SumStorno, 59);
    ASSERT_EQ(orders.Response.StornoItems->size(), 1u);
    EXPECT_TRUE(orders.Response.StornoItems->at(0)->ToWareHouse);

    ASSERT_TRUE(orders.ExecuteListNotClosed());
    ASSERT_EQ(orders.Response.Orders->size(), 1u);
    EXPECT_EQ(orders.Response.Orders->at(0)->ID, order);
    EXPECT_EQ(orders.Response.Orders->at(0)->Total, 474);

    // Closing the new orders must empty the not-closed list and zero the day's sums, including the
    // storno count.
    ASSERT_TRUE(orders.ExecuteCloseNewOrders(GetUser().ID));
    ASSERT_TRUE(orders.Response.Status);
    ASSERT_TRUE(orders.ExecuteListNotClosed());
    EXPECT_TRUE(orders.Response.Orders->empty());
    ASSERT_TRUE(orders.ExecuteSumOrdersToByClose());
    EXPECT_EQ(orders.Response.SumComplete, 0);
    EXPECT_EQ(orders.Response.SumStornoCount, 0);
}
