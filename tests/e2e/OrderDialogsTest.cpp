/*
 * Runs end-to-end tests of the terminal's order dialogs: discounts and their list, cancelling
 * lines with or without a return to stock, kitchen cancellation tickets, the closed-orders window,
 * and a server that stops answering. Each test starts an E2eTerminal against a local server, opens
 * a table, adds products and usually sends them with CloseDesk. The results are then read back
 * through client requests (OnServer, DaySum or the cancellations lambda). Each modal dialog is
 * answered by a ModalAnswer callback that must be set up before the click that opens it, and
 * message boxes are caught by a BoxRecorder. LineOf and Check find and select bill lines by
 * product and by whether they carry a discount.
 */
#include "E2eTerminal.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "core/LocalSettings.h"
#include "dialogs/discount/FormOrderDiscount.h"
#include "dialogs/discount/FrameOrdersDiscountsList.h"
#include "dialogs/orders/FormOrderDetail.h"
#include "dialogs/orders/FrameOrdersList.h"
#include "dialogs/payment/FormOrderChoicePayment.h"
#include "dialogs/storno/FormDeskStorno.h"
#include "dialogs/storno/FormOrderStornoSelector.h"
#include "prints/queue/PrintQueues.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/calculator/FrameCalculatorMini.h"
#include "screens/catalogue/FrameProducts.h"
#include "screens/order/FrameOrder.h"
#include "shell/FormMain.h"
#include "shell/MainOrderDialogs.h"
#include "shell/Terminal.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr int kLager = 1;     // 59 Kč
constexpr int kDarkLager = 3; // 55 Kč
constexpr int kWater = 8;
constexpr int kTonic = 12; // 42 Kč
constexpr int kHermelin = 38;

// Clicks the mini keypad's buttons named "Button" plus each digit, without clearing first; an
// empty string clicks nothing and leaves the field as the dialog opened it.
void KeyMini(TFrameCalculatorMini& aKeypad, const QString& aDigits) {
    for (QChar digit : aDigits)
        aKeypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
}

// Clearing first stops the new digits from being appended to an earlier entry, so keying "2" after
// "1" gives 2, not 12.
void KeyMain(TFrameCalculator& aKeypad, const QString& aDigits) {
    aKeypad.ClearFrame();
    for (QChar digit : aDigits)
        aKeypad.findChild<TRestActionButton*>(QStringLiteral("Button") + digit)->click();
}

// A discount given to part of a line leaves a separate discounted line, so one product can have
// both kinds; this returns the first line of the requested kind, or nullptr if there is none.
const TBillLine* LineOf(TFrameOrder& aBill, int aProductID, bool aDiscounted) {
    for (const auto& line : aBill.Bill()->Lines())
        if (line->IDProduct == aProductID && (line->Discount > 0) == aDiscounted)
            return line.get();
    return nullptr;
}

void Check(TFrameOrder& aBill, const TBillLine* aLine) {
    // Unchecking everything first makes the clicked line the only one selected, which is what the
    // following assertion checks.
    aBill.CheckAll(false);
    ASSERT_NE(nullptr, aLine);
    QTest::mouseClick(aBill.GetItemButton(aLine->Key), Qt::LeftButton);
    ASSERT_EQ(aLine, aBill.GetSelectedOrderItem());
}

// What the server holds for the table.
struct ServerContent {
    // One pair per line the server lists, in the server's order.
    std::vector<std::pair<int, Extended>> lines; // product, discount
    // Counts the discount records that come apart from the lines; it stays 0 when the response has
    // none.
    int discounts = 0;
};

// Reads the desk's items from the server; if the lines or discounts are missing, that part stays
// empty or zero, so callers compare counts and never dereference them.
ServerContent OnServer(int aDeskID) {
    TClientRequestDeskItems request;
    ServerContent content;
    EXPECT_TRUE(request.ExecuteList(aDeskID));
    if (request.Response.OrderItems)
        for (const auto& line : *request.Response.OrderItems)
            content.lines.emplace_back(line->IDProduct, line->Discount);
    if (request.Response.Discounts)
        content.discounts = static_cast<int>(request.Response.Discounts->size());
    return content;
}

} // namespace

TEST(OrderDialogs, DiscountDialogGivesTableAndLineDiscountsAndItsListCancelsThem) {
    E2eTerminal terminal(QStringLiteral("127.0.0.172"), 1, QStringLiteral("1111"));
    terminal.start();
    // The discount button is enabled only for managers, as the waiter test below shows, so this
    // test signs in as one.
    ASSERT_TRUE(GetUser().IsManager);
    terminal.openTable(QStringLiteral("21"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    const int deskID = desk.GetDesk()->ID;
    // Five of each, so that a discount on 2 lagers splits their line while the water discount
    // covers the whole line.
    terminal.addProduct(kLager, 5);
    terminal.addProduct(kWater, 5);
    TFrameOrder& bill = terminal.form().Bill();
    TBill& items = terminal.form().MainBill();
    TFrameCalculator& keypad = terminal.form().Keypad();

    // Each case: what the dialog shows and what is pressed in it.
    struct Case {
        const char* name;
        int productID; // 0: no line checked
        QString keyed; // on the main keypad
        // Picks the percent button over the amount button in the dialog.
        bool percent;
        // Picks "Na vše" over "Vybrané".
        bool all;
        QString value; // on the mini keypad; empty: untouched
        // The title the dialog's Label3 is expected to show.
        QString title;
        // The caption expected on the "Vybrané" button; it is checked only when a line is checked.
        QString selectedCaption;
    };
    // The assertions after the loop expect these cases to leave a 1 Kč table discount, a separate
    // line of 2 lagers at 100, 3 lagers without a discount, and all 5 waters at 10 Kč off. The
    // last caption reads "celkem 1" because 1 was keyed, even though "Na vše" is then pressed.
    const Case cases[] = {
        {"table, untouched field",
         0,
         {},
         false,
         false,
         {},
         QStringLiteral("Sleva na celý lístek"),
         {}},
        {"2 of 5, 150 %", kLager, QStringLiteral("2"), true, false, QStringLiteral("150"),
         QStringLiteral("Sleva na produkt"), QStringLiteral("Vybrané, celkem 2")},
        {"all of 5, 10 Kč", kWater, QStringLiteral("1"), false, true, QStringLiteral("10"),
         QStringLiteral("Sleva na produkt"), QStringLiteral("Vybrané, celkem 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.productID == 0)
            bill.CheckAll(false);
        else
            Check(bill, LineOf(bill, c.productID, false));
        KeyMain(keypad, c.keyed);
        bool shown = false;
        // The answer has to exist before ButtonSleva is clicked, because the dialog runs modally
        // inside that click; the shown flag proves the callback ran.
        ModalAnswer answer([&](QDialog& aDialog) {
            auto& dialog = dynamic_cast<TFormOrderDiscount&>(aDialog);
            shown = true;
            EXPECT_EQ(c.title, dialog.Label3->text());
            // The "Na vše" and "Vybrané" choices appear only for a line discount, not for a table
            // discount.
            EXPECT_EQ(c.productID != 0, dialog.ButtonNaVse->isVisibleTo(&dialog));
            EXPECT_EQ(c.productID != 0, dialog.ButtonVybrane->isVisibleTo(&dialog));
            if (c.productID != 0) {
                EXPECT_EQ(c.selectedCaption, dialog.ButtonVybrane->text());
            }
            (c.percent ? dialog.ButtonPercent : dialog.ButtonAmount)->click();
            (c.all ? dialog.ButtonNaVse : dialog.ButtonVybrane)->click();
            // Percent and amount act as a pair of exclusive toggles.
            EXPECT_EQ(c.percent, dialog.ButtonPercent->Checked());
            EXPECT_NE(c.percent, dialog.ButtonAmount->Checked());
            KeyMini(dialog.Keypad(), c.value);
            dialog.ButtonSave->click();
            return dialog.result();
        });
        // Enabled here only because the user is a manager.
        ASSERT_TRUE(keypad.ButtonSleva->isEnabled());
        keypad.ButtonSleva->click();
        EXPECT_TRUE(shown);
    }

    ASSERT_EQ(1u, items.Discounts().size());
    EXPECT_EQ(QStringLiteral("$"), items.Discounts()[0]->DiscountType.str());
    EXPECT_EQ(1, items.Discounts()[0]->Discount);
    const TBillLine* free = LineOf(bill, kLager, true);
    ASSERT_NE(nullptr, free);
    EXPECT_EQ(2, free->Count);
    EXPECT_EQ(100, free->Discount);
    EXPECT_EQ(3, LineOf(bill, kLager, false)->Count);
    const TBillLine* water = LineOf(bill, kWater, true);
    ASSERT_NE(nullptr, water);
    EXPECT_EQ(5, water->Count);
    EXPECT_EQ(nullptr, LineOf(bill, kWater, false));
    // 2 × 59 for the two free lagers, plus 5 × 10 for the water, plus 1 for the table discount,
    // gives 169.
    const Extended discounts = 2 * 59 + 5 * 10 + 1;
    EXPECT_NEAR(discounts, static_cast<double>(items.GetSumDiscount()), 1e-9);

    // The list, made newest first: the table discount on top. The water line is not sent
    // yet: its discount goes at once and for good.
    bill.CheckAll(false);
    {
        // Three rows are expected: the table discount first, then the lager row at -100 % and the
        // water row at -10 Kč, in an order the test does not depend on.
        ModalAnswer answer([&](QDialog& aDialog) {
            auto& dialog = dynamic_cast<TFormOrderDiscount&>(aDialog);
            TFrameOrdersDiscountsList& list = dialog.DiscountsList();
            const auto rows = list.Rows();
            EXPECT_EQ(3, list.TotalDiscountsCount());
            EXPECT_TRUE(list.isVisibleTo(&dialog));
            EXPECT_EQ(3u, rows.size());
            EXPECT_EQ(QStringLiteral("Celý účet"), rows[0].Name);
            EXPECT_EQ(QStringLiteral("-1 Kč"), rows[0].Value);
            // The water row is found by its value, not by its position.
            int waterRow = -1;
            for (int row = 0; row < static_cast<int>(rows.size()); ++row)
                if (rows[row].Value == QStringLiteral("-10 Kč"))
                    waterRow = row;
            EXPECT_NE(-1, waterRow);
            EXPECT_EQ(1, std::count_if(rows.begin(), rows.end(), [](const auto& aRow) {
                          return aRow.Value == QStringLiteral("-100 %");
                      }));
            static_cast<QAbstractButton*>(list.CancelKey(waterRow))->click();
            EXPECT_EQ(2u, list.Rows().size());
            // Cancelling the water row takes its 50 off at once: 169 − 50 = 119.
            EXPECT_NEAR(2 * 59 + 1, static_cast<double>(items.GetSumDiscount()), 1e-9);
            // Cancel closes the dialog, but the cancellation done through the list stays, as the
            // lines below show.
            dialog.ButtonCancel->click();
            return dialog.result();
        });
        keypad.ButtonSleva->click();
    }
    // The water goes back to one undiscounted line that keeps its count of 5.
    ASSERT_NE(nullptr, LineOf(bill, kWater, false)); // kept its 5, lost its discount
    EXPECT_EQ(5, LineOf(bill, kWater, false)->Count);
    EXPECT_EQ(nullptr, LineOf(bill, kWater, true));

    // Sent, so that the table discount and the free beers are the server's; then both are
    // cancelled from the list and reach the server once.
    desk.CloseDesk(false);
    ServerContent sent = OnServer(deskID);
    EXPECT_EQ(1, sent.discounts);
    EXPECT_EQ(1, std::count_if(sent.lines.begin(), sent.lines.end(),
                               [](const auto& aLine) { return aLine.second > 0; }));
    bill.CheckAll(false);
    {
        ModalAnswer answer([&](QDialog& aDialog) {
            auto& dialog = dynamic_cast<TFormOrderDiscount&>(aDialog);
            TFrameOrdersDiscountsList& list = dialog.DiscountsList();
            EXPECT_EQ(2u, list.Rows().size());
            EXPECT_EQ(QStringLiteral("Celý účet"), list.Rows()[0].Name);
            // Both sent entries can still be cancelled; the table row goes first, and then the
            // remaining row moves up to index 0.
            EXPECT_TRUE(list.CancelKey(1)->isEnabled());
            static_cast<QAbstractButton*>(list.CancelKey(0))->click();
            EXPECT_EQ(1u, list.Rows().size());
            // With the table discount gone, only the two free lagers remain: 118.
            EXPECT_NEAR(2 * 59, static_cast<double>(items.GetSumDiscount()), 1e-9);
            EXPECT_EQ(1, list.TotalDiscountsCount());
            static_cast<QAbstractButton*>(list.CancelKey(0))->click();
            EXPECT_TRUE(list.Rows().empty());
            EXPECT_EQ(0, items.GetSumDiscount());
            dialog.ButtonCancel->click();
            return dialog.result();
        });
        keypad.ButtonSleva->click();
    }
    // The cancelled discounts are changes that wait for the next send.
    EXPECT_TRUE(items.Changed());
    EXPECT_TRUE(items.Discounts().empty());
    // A notification before the send neither brings them back nor doubles anything.
    desk.RefreshSez();
    EXPECT_EQ(0, items.GetSumDiscount());
    desk.CloseDesk(false);
    const ServerContent after = OnServer(deskID);
    EXPECT_EQ(0, after.discounts);
    EXPECT_EQ(0, std::count_if(after.lines.begin(), after.lines.end(),
                               [](const auto& aLine) { return aLine.second > 0; }));
    // The 2 lagers that were free count again next to the other 3, so none is lost when the
    // discount goes.
    Extended lagers = 0;
    for (const auto& line : items.Lines())
        if (line->IDProduct == kLager)
            lagers += line->Count;
    EXPECT_EQ(5, lagers);
}

TEST(OrderDialogs, AWaiterCannotOpenTheDiscountDialog) {
    E2eTerminal terminal(QStringLiteral("127.0.0.173"));
    terminal.start();
    // Without a PIN the terminal signs in a user who is not a manager.
    ASSERT_FALSE(GetUser().IsManager);
    terminal.openTable(QStringLiteral("22"));
    terminal.addProduct(kLager, 1);
    TFrameCalculator& keypad = terminal.form().Keypad();
    EXPECT_FALSE(keypad.ButtonSleva->isEnabled());
    // Even when asked directly (any modal dialog would fail the test).
    EXPECT_FALSE(ShowDiscountDialog(terminal.form(), {nullptr, 1}).has_value());
    EXPECT_TRUE(terminal.form().MainBill().Discounts().empty());
}

TEST(OrderDialogs, LineCancellationReachesTheServerWithTheStockChoice) {
    E2eTerminal terminal(QStringLiteral("127.0.0.174"));
    terminal.start();
    terminal.openTable(QStringLiteral("23"));
    TDeskOperations& desk = terminal.form().Desk();
    ASSERT_NE(nullptr, desk.GetDesk());
    terminal.addProduct(kDarkLager, 3);
    TFrameOrder& bill = terminal.form().Bill();
    TBill& items = terminal.form().MainBill();
    // 15 Kč off each of the three: one costs 40.
    items.AddLineDiscount(LineOf(bill, kDarkLager, false)->Key, 3, QStringLiteral("$"), 15);
    // The three lagers got 15 Kč off each, so a piece costs 55 − 15 = 40, the price the storno
    // dialog shows; after the send nothing is left unsent.
    desk.CloseDesk(false);
    ASSERT_FALSE(items.Changed());
    TFrameCalculator& keypad = terminal.form().Keypad();

    // Reads the day's cancelled items in server order as (count, whether returned to stock) pairs,
    // checking that user ID 2 recorded each one.
    const auto cancellations = [] {
        TClientRequestOrders sums;
        EXPECT_TRUE(sums.ExecuteSumOrdersToByClose());
        std::vector<std::pair<Extended, bool>> result;
        if (sums.Response.StornoItems)
            for (const auto& storno : *sums.Response.StornoItems) {
                EXPECT_EQ(2, storno->IDUser);
                result.emplace_back(storno->Count, storno->ToWareHouse);
            }
        return result;
    };

    // Nothing keyed to cancel: refused and said, nothing sent.
    {
        BoxRecorder boxes;
        // A count of 0 is refused with one message box, and nothing reaches the server.
        EXPECT_FALSE(desk.SaveStorno(LineOf(bill, kDarkLager, true)->Key, 0, 40, false));
        ASSERT_EQ(1u, boxes.boxes.size());
        EXPECT_EQ(QStringLiteral("Zadejte počet kusů ke stornu."), boxes.boxes[0].text);
        EXPECT_TRUE(cancellations().empty());
    }

    // The first round returns the piece to stock, the second keeps it out of stock.
    for (const bool toStock : {true, false}) {
        SCOPED_TRACE(toStock);
        // The discount covered the whole line, so the line to cancel is the discounted one.
        Check(bill, LineOf(bill, kDarkLager, true));
        KeyMain(keypad, QStringLiteral("1"));
        bool dimmed = false;
        ModalAnswer answer([&](QDialog& aDialog) {
            auto& dialog = dynamic_cast<TFormDeskStorno&>(aDialog);
            EXPECT_EQ(1, dialog.Count());
            EXPECT_EQ(40, dialog.Price());
            // A "Dimmer" widget has to be visible while the dialog is open, and the check after
            // the click shows it is removed again.
            const QWidget* shade = terminal.form().findChild<QWidget*>(QStringLiteral("Dimmer"));
            dimmed = shade && shade->isVisible();
            // A notification reloads the table meanwhile: the line is cancelled all the same.
            if (toStock)
                desk.RefreshSez();
            const TFrameProducts& products = terminal.form().Products();
            // The dialog is expected at the global position of point (8, 8) in the products frame.
            EXPECT_EQ(products.mapToGlobal(QPoint(8, 8)), dialog.pos());
            (toStock ? dialog.ButtonZpetNaskladnit : dialog.ButtonNechat)->click();
            return dialog.result();
        });
        keypad.ButtonStornoItems->click();
        EXPECT_TRUE(dimmed);
        EXPECT_EQ(nullptr, terminal.form().findChild<QWidget*>(QStringLiteral("Dimmer")));
        // A finished cancellation clears the keypad's value.
        EXPECT_TRUE(keypad.GetCalculator().Value().isEmpty());
    }
    const auto recorded = cancellations();
    ASSERT_EQ(2u, recorded.size());
    // One cancellation per round, in the order done: the first returned to stock, the second not.
    EXPECT_EQ(std::make_pair(Extended(1), true), recorded[0]);
    EXPECT_EQ(std::make_pair(Extended(1), false), recorded[1]);
    ASSERT_NE(nullptr, LineOf(bill, kDarkLager, true));
    // 3 − 1 − 1 leaves 1 on the line.
    EXPECT_EQ(1, LineOf(bill, kDarkLager, true)->Count);

    // "Zavřít storno" sends nothing and keeps the keyed value.
    Check(bill, LineOf(bill, kDarkLager, true));
    // 2 is keyed and then the dialog is closed without cancelling anything.
    KeyMain(keypad, QStringLiteral("2"));
    ModalAnswer close([](QDialog& aDialog) {
        dynamic_cast<TFormDeskStorno&>(aDialog).ButtonClose->click();
        return aDialog.result();
    });
    keypad.ButtonStornoItems->click();
    EXPECT_EQ(2u, cancellations().size());
    // Closing sends nothing, and the keyed 2 stays in the input.
    EXPECT_EQ(QStringLiteral("2"), keypad.EditInput->text());

    // No line checked: nothing opens.
    int opened = 0;
    // MayNotRun allows the callback never to run; the counter shows that the storno button opens
    // no dialog when no line is checked.
    ModalAnswer none(
        [&opened](QDialog& aDialog) {
            ++opened;
            return aDialog.result();
        },
        ModalAnswer::Expect::MayNotRun);
    bill.CheckAll(false);
    keypad.ButtonStornoItems->click();
    EXPECT_EQ(0, opened);
}

namespace {

// Pays the table through the payment dialog, as the waiter does; the receipt prints.
void PayWithDialog(E2eTerminal& aTerminal) {
    // Pays by opening the payment choice with the keypad's payment button and pressing its own
    // payment button.
    ModalAnswer answer([](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderChoicePayment&>(aDialog);
        dialog.ButtonPlatba->click();
        return dialog.result();
    });
    aTerminal.form().Keypad().ButtonPlatba->click();
}

// Opens and fills a table, optionally discounts all aCount pieces, sends it, and pays it by cash
// with a request straight to the server instead of the dialog. It then returns to the startup desk
// and gives back the new order's ID, or 0 if the response carries no order.
int PayDirectly(E2eTerminal& aTerminal, const QString& aTable, int aProductID, int aCount,
                const QString& aDiscountType = {}, Extended aDiscount = 0) {
    aTerminal.openTable(aTable);
    TDeskOperations& desk = aTerminal.form().Desk();
    aTerminal.addProduct(aProductID, aCount);
    TFrameOrder& bill = aTerminal.form().Bill();
    if (aDiscount > 0)
        aTerminal.form().MainBill().AddLineDiscount(LineOf(bill, aProductID, false)->Key, aCount,
                                                    aDiscountType, aDiscount);
    desk.CloseDesk(false);
    TClientRequestOrders pay;
    EXPECT_TRUE(pay.ExecuteCreateByDesk(desk.GetDesk()->ID, QStringLiteral("NORMAL"),
                                        QStringLiteral("CASH"), QString(), GetUser().ID));
    EXPECT_TRUE(pay.Response.Status);
    desk.SetStartupDesk();
    return pay.Response.Order ? pay.Response.Order->ID : 0;
}

// The total of the day's orders as the server sums them.
Extended DaySum() {
    TClientRequestOrders sums;
    EXPECT_TRUE(sums.ExecuteSumOrdersToByClose());
    return sums.Response.SumComplete;
}

// A printed document's lines, with no layout spacing and no empty lines.
QStringList TextLines(const QString& aPdfText) {
    // Simplifying each line makes comparisons ignore layout spacing, and lines left blank are
    // dropped.
    QStringList lines;
    for (const QString& line : aPdfText.split(u'\n'))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

// The catalogue changes after a payment: every product costs more and is taxed at 21 %.
void ChangeCatalogue() {
    // Copies each cached product, raises both prices by 10, sets both VAT fields to "FULL" and
    // saves the copies through the cache.
    TOwningList<TDataProduct> products;
    for (const auto& item : GetProductsCache().Items()) {
        auto product = std::make_unique<TDataProduct>();
        product->Assign(item.get());
        product->PriceNormal += 10;
        product->PriceReduced += 10;
        product->VatNormal = QStringLiteral("FULL");
        product->VatTakeAway = QStringLiteral("FULL");
        products.push_back(std::move(product));
    }
    GetProductsCache().Save(products);
}

// Runs the nested dialogs of the closed-orders window by their kind.
struct Dialogs {
    // Each handler receives the dialog it matches by type; any other dialog is taken to be the
    // list window and is passed its TFrameOrdersList.
    std::function<void(TFrameOrdersList&)> list;
    std::function<void(TFormOrderDetail&)> detail;
    std::function<void(TFormOrderStornoSelector&)> selector;
    // Called for every modal dialog, including those opened from inside another one; it returns
    // the dialog's own result as the answer.
    int operator()(QDialog& aDialog) const {
        if (auto* detailWindow = dynamic_cast<TFormOrderDetail*>(&aDialog)) {
            detail(*detailWindow);
        } else if (auto* stornoWindow = dynamic_cast<TFormOrderStornoSelector*>(&aDialog)) {
            selector(*stornoWindow);
        } else {
            auto* frame = aDialog.findChild<TFrameOrdersList*>();
            EXPECT_NE(nullptr, frame);
            if (frame)
                list(*frame);
        }
        return aDialog.result();
    }
};

// Order buttons carry their order ID as Tag; this returns nullptr when no button has it.
TRestOrderButton* ButtonOf(TFrameOrdersList& aList, int aOrderID) {
    for (TRestOrderButton* button : aList.Buttons())
        if (button->Tag() == aOrderID)
            return button;
    return nullptr;
}

} // namespace

// A dish sent to the kitchen and then cancelled: the kitchen's printer prints "STORNO" with the
// table, the waiter, the dish, how many and its note. With the kitchen production on, the
// server gets it as a row of its own, the cancelled count negative.
TEST(OrderDialogs, ACancelledDishReachesTheKitchen) {
    E2eTerminal terminal(QStringLiteral("127.0.60.2"));
    const QString kitchen = terminal.server().printsFolder() + QStringLiteral("/kitchen");
    ASSERT_TRUE(QDir().mkpath(kitchen));
    // Set before start, so that kitchen tickets are written as PDF files into this folder.
    SetLocalSeting(QStringLiteral("BonsPrinter"), QStringLiteral("file:") + kitchen);
    terminal.start();
    terminal.openTable(QStringLiteral("24"));
    TDeskOperations& desk = terminal.form().Desk();
    terminal.addProduct(kHermelin, 3);
    TFrameOrder& bill = terminal.form().Bill();
    terminal.form().MainBill().SetLineNote(LineOf(bill, kHermelin, false)->Key,
                                           QStringLiteral("bez cibule"));
    desk.CloseDesk(false);
    TFrameCalculator& keypad = terminal.form().Keypad();
    // Waits up to 10 s for the print queues to settle, then lists the cancellation tickets sorted
    // by name.
    const auto kitchenTickets = [&] {
        EXPECT_TRUE(terminal.terminal().PrintQueues().WaitSettled(10000));
        return QDir(kitchen).entryList({QStringLiteral("Storno_*.pdf")}, QDir::Files, QDir::Name);
    };
    // Cancels the keyed count from the undiscounted hermelín line and answers with "Nechat", which
    // does not return the pieces to stock.
    const auto cancel = [&](const QString& aCount) {
        Check(bill, LineOf(bill, kHermelin, false));
        KeyMain(keypad, aCount);
        ModalAnswer answer([](QDialog& aDialog) {
            dynamic_cast<TFormDeskStorno&>(aDialog).ButtonNechat->click();
            return aDialog.result();
        });
        keypad.ButtonStornoItems->click();
    };

    // 2 of the 3 sent pieces are cancelled, which must give exactly one ticket containing the
    // table, the waiter, the dish, the count and the note.
    cancel(QStringLiteral("2"));
    const QStringList tickets = kitchenTickets();
    ASSERT_EQ(1, tickets.size());
    const QString text = PdfText(kitchen + u'/' + tickets.front());
    for (const QString& expected :
         {QStringLiteral("STORNO"), QStringLiteral("Stůl: 24"),
          QStringLiteral("Zpracoval: Petr Svoboda"), QStringLiteral("Nakládaný hermelín"),
          QStringLiteral("2 Ks"), QStringLiteral("bez cibule")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();

    // With kitchen production on, the next cancellation of 1 prints no new file and is stored
    // instead as a row with count −1, with the note in parentheses after the name.
    SetLocalSeting(QStringLiteral("KitchenProduction"), true);
    cancel(QStringLiteral("1"));
    EXPECT_EQ(1, kitchenTickets().size()) << "the kitchen production prints nothing here";
    // A named connection keeps this one apart from any default connection in the process.
    QSqlDatabase database =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kitchen"));
    database.setDatabaseName(terminal.server().databasePath());
    ASSERT_TRUE(database.open());
    {
        QSqlQuery rows(database);
        ASSERT_TRUE(rows.exec(QStringLiteral(
            "SELECT t.desk_name, i.name, i.count FROM kitchen_ticket_items i "
            "JOIN kitchen_tickets t ON t.id = i.ticket_id ORDER BY i.id DESC LIMIT 1")));
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(QStringLiteral("24"), rows.value(0).toString());
        EXPECT_EQ(QStringLiteral("Nakládaný hermelín(bez cibule)"), rows.value(1).toString());
        EXPECT_EQ(-1, rows.value(2).toDouble());
    }
    // Qt requires every handle to a connection to be released before removeDatabase, which is why
    // the handle is reset first.
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("kitchen"));
}

TEST(OrderDialogs, ClosedOrdersListDetailReprintAndCancellationWithCorrectiveTable) {
    E2eTerminal terminal(QStringLiteral("127.0.0.175"), 1, QStringLiteral("1111"));
    terminal.start();
    terminal.openTable(QStringLiteral("31"));
    terminal.addProduct(kLager, 2);
    terminal.addProduct(kHermelin, 1);
    terminal.form().Desk().CloseDesk(false);
    // Files printed before the payment are listed, so that the difference afterwards gives just
    // this payment's receipt.
    const QStringList before = terminal.printedFiles();
    PayWithDialog(terminal);
    TDataOrder first;
    // Copies the last order, because later payments replace it on the desk.
    first.Assign(&terminal.form().Desk().LastOrder());
    ASSERT_TRUE(first.Exists);
    QStringList receipts = terminal.printedFiles();
    for (const QString& file : before)
        receipts.removeAll(file);
    ASSERT_FALSE(receipts.isEmpty());
    const QString original = PdfText(terminal.server().printsFolder() + u'/' + receipts.back());
    // 3 tonics cost 3 × 42 = 126, and 10 % off that is 12.6, so the detail later shows 113 Kč.
    const int second =
        PayDirectly(terminal, QStringLiteral("32"), kTonic, 3, QStringLiteral("%"), 10);
    const int third = PayDirectly(terminal, QStringLiteral("33"), kWater, 2);
    // Taken before any cancellation, so the drop can be checked at the end.
    const Extended daySum = DaySum();

    BoxRecorder boxes; // outlives the dialogs' runner: a box shown inside one is answered
    Dialogs dialogs;
    int listShown = 0;
    // Lists newest first. Clicking the second order opens detail 1, which cancels it through
    // selector 1, and the list reloads with 4 buttons, the counter-order at the top. That
    // counter-order opens detail 2. The first order then opens detail 3, where the attempt to
    // cancel it again makes selector 2 refuse.
    dialogs.list = [&](TFrameOrdersList& aList) {
        ++listShown;
        // Only the first showing is checked; a reload that shows the list again is ignored.
        if (listShown > 1)
            return;
        QStringList captions;
        for (TRestOrderButton* button : aList.Buttons())
            captions << button->text();
        const QString caption = QStringLiteral("Obj. #");
        EXPECT_EQ(QStringList({caption + QString::number(third), caption + QString::number(second),
                               caption + QString::number(first.ID)}),
                  captions);
        ASSERT_NE(nullptr, ButtonOf(aList, second));
        ButtonOf(aList, second)->click();
        // The cancelled order went: the list reloaded with the counter-order added.
        EXPECT_EQ(4, static_cast<int>(aList.Buttons().size()));
        // The counter-order that nets it out is listed too; it cannot be cancelled.
        TRestOrderButton* counter = aList.Buttons().front();
        // The button at the top is none of the three paid orders, so it has to be the
        // counter-order created by the cancellation.
        EXPECT_FALSE(counter->Tag() == first.ID || counter->Tag() == second ||
                     counter->Tag() == third);
        counter->click();
        ASSERT_NE(nullptr, ButtonOf(aList, first.ID));
        ButtonOf(aList, first.ID)->click();
    };
    int detailShown = 0;
    QString repairMessage;
    // The calls arrive in order: 1 is the second order, 2 is its counter-order, 3 is the first
    // order.
    dialogs.detail = [&](TFormOrderDetail& aDetail) {
        ++detailShown;
        if (detailShown == 1) {
            EXPECT_EQ(QStringLiteral("Detail objednávky #") + QString::number(second),
                      aDetail.LabelTitle->text());
            EXPECT_EQ(QStringLiteral("32"), aDetail.LblTableName->text());
            EXPECT_EQ(QStringLiteral("Jana Nováková"), aDetail.LblCreatedBy->text());
            EXPECT_EQ(QStringLiteral("113 Kč"), aDetail.LblSumPrice->text()); // 126 − 12,6
            EXPECT_FALSE(aDetail.LblDatePayment->text().isEmpty());
            const auto buttons = aDetail.ItemButtons();
            EXPECT_EQ(1u, buttons.size());
            if (!buttons.empty()) {
                EXPECT_EQ(3, buttons[0]->ItemsCount());
                EXPECT_NEAR(12.6, static_cast<double>(buttons[0]->Discount()), 1e-9);
            }
            // Opens the storno selector, which is answered by selector call 1.
            aDetail.ButtonStorno->click();
            EXPECT_TRUE(aDetail.OrderCancelled());
            return;
        }
        if (detailShown == 2) {
            // The counter-order nets out the 113 Kč and cannot itself be cancelled.
            EXPECT_EQ(QStringLiteral("-113 Kč"), aDetail.LblSumPrice->text());
            EXPECT_FALSE(aDetail.ButtonStorno->isEnabled());
            aDetail.ButtonClose->click();
            return;
        }
        // The first order: reprinted after the catalogue changed, then cancelled meanwhile on
        // another terminal. The copy is the original, line for line, marked as a copy.
        ChangeCatalogue();
        // Changing the catalogue first means that a reprint identical to the original must come
        // from the stored order, not from current prices or VAT.
        const QStringList printed = terminal.printedFiles();
        aDetail.ButtonTiskUctenky->click();
        aDetail.WaitForPrints();
        QStringList reprints = terminal.printedFiles();
        for (const QString& file : printed)
            reprints.removeAll(file);
        ASSERT_EQ(1, reprints.size());
        QStringList copy =
            TextLines(PdfText(terminal.server().printsFolder() + u'/' + reprints.front()));
        // The copy differs from the original only by this mark line and a " - KOPIE" suffix; both
        // are removed before the two are compared line by line.
        const qsizetype mark = copy.indexOf(
            QRegularExpression(QStringLiteral("^KOPIE - vytištěno .*, Jana Nováková$")));
        ASSERT_GE(mark, 0) << copy.join(u'|').toStdString();
        copy.removeAt(mark);
        copy.replaceInStrings(QStringLiteral(" - KOPIE"), QString());
        EXPECT_EQ(TextLines(original).join(u'|').toStdString(), copy.join(u'|').toStdString());

        // Cancels the first order with a separate request while the detail is still open, as
        // another terminal would.
        TClientRequestOrders elsewhere;
        ASSERT_TRUE(elsewhere.ExecuteStornoOrder(first.ID, 1, false));
        ASSERT_TRUE(elsewhere.Response.Status);
        // The result is reset so that the state read after this click reflects only this attempt.
        aDetail.setResult(0);
        aDetail.ButtonStorno->click();
        EXPECT_FALSE(aDetail.OrderCancelled());
        aDetail.ButtonClose->click();
    };
    int selectorShown = 0;
    dialogs.selector = [&](TFormOrderStornoSelector& aSelector) {
        ++selectorShown;
        // The result is reset on each call, so the Accepted check tells apart one run from the
        // other.
        aSelector.setResult(0);
        if (selectorShown == 1) {
            EXPECT_EQ(QStringLiteral("Storno objednávky #") + QString::number(second),
                      aSelector.LabelTitle->text());
            // Returns the items to stock and asks for a corrective table, whose message box text
            // is kept for the check after the window closes.
            aSelector.BtnWarehouseYES->click();
            EXPECT_TRUE(aSelector.BtnWarehouseYES->Checked());
            EXPECT_FALSE(aSelector.BtnWarehouseNO->Checked());
            aSelector.BtnRepairOrderYES->click();
            const size_t shown = boxes.boxes.size();
            aSelector.BtnCreateStorno->click();
            ASSERT_EQ(shown + 1, boxes.boxes.size());
            repairMessage = boxes.boxes.back().text;
            EXPECT_EQ(QDialog::Accepted, aSelector.result());
            return;
        }
        const size_t shown = boxes.boxes.size();
        // The first order was already cancelled elsewhere, so this attempt has to end in a
        // critical box saying it cannot be cancelled.
        aSelector.BtnCreateStorno->click();
        ASSERT_EQ(shown + 1, boxes.boxes.size());
        EXPECT_EQ(QMessageBox::Critical, boxes.boxes.back().icon);
        EXPECT_TRUE(boxes.boxes.back().text.contains(QStringLiteral("nelze stornovat")))
            << boxes.boxes.back().text.toStdString();
        EXPECT_NE(QDialog::Accepted, aSelector.result());
        aSelector.ButtonClose->click();
    };
    {
        // The one Dialogs object is passed by reference and answers every dialog, nested ones
        // included, until ShowClosedOrders returns.
        ModalAnswer answer(std::ref(dialogs));
        ShowClosedOrders(terminal.form());
    }
    EXPECT_EQ(1, listShown);
    EXPECT_EQ(3, detailShown);
    EXPECT_EQ(2, selectorShown);
    EXPECT_EQ(QStringLiteral("Položky objednávky jsou na otevřeném stole 32"), repairMessage);

    // The second order left the day's sums (and the first, cancelled elsewhere).
    EXPECT_EQ(daySum - 113 - first.Total, DaySum());
    TClientRequestOrders sums;
    ASSERT_TRUE(sums.ExecuteSumOrdersToByClose());
    ASSERT_TRUE(sums.Response.StornoItems);
    // Exactly one cancelled tonic entry is expected, returned to stock, recorded by user ID 1,
    // with count 3.
    int tonicToStock = 0;
    for (const auto& storno : *sums.Response.StornoItems)
        if (storno->IDProduct == kTonic) {
            ++tonicToStock;
            EXPECT_TRUE(storno->ToWareHouse);
            EXPECT_EQ(1, storno->IDUser);
            EXPECT_EQ(3, storno->Count);
        }
    EXPECT_EQ(1, tonicToStock);

    // The corrective table holds the same items, already sent.
    terminal.openTable(QStringLiteral("32"));
    // The corrective table for "32" holds the tonic line as already sent, with its 10 discount,
    // and its full price of 113 equals the cancelled order.
    const TBill& items = terminal.form().MainBill();
    ASSERT_EQ(1u, items.Lines().size());
    const TBillLine& line = *items.Lines().front();
    EXPECT_EQ(kTonic, line.IDProduct);
    EXPECT_EQ(3, line.Count);
    EXPECT_EQ(3, line.ClosedCount);
    EXPECT_EQ(10, line.Discount);
    EXPECT_EQ(113, items.GetFullPrice());
}

TEST(OrderDialogs, AClosedOrdersListThatCannotLoadSaysSoInsteadOfShowingNoOrders) {
    E2eTerminal terminal(QStringLiteral("127.0.0.176"), 1, QStringLiteral("1111"));
    terminal.start();
    PayDirectly(terminal, QStringLiteral("41"), kWater, 1);
    // The order is paid first, so a list showing 0 orders can only come from the failed load.
    terminal.server().stop();
    BoxRecorder boxes;
    int listed = -1;
    // Records how many order buttons the list window shows; the initial −1 would mean the window
    // never opened.
    ModalAnswer answer([&listed](QDialog& aDialog) {
        if (auto* list = aDialog.findChild<TFrameOrdersList*>())
            listed = static_cast<int>(list->Buttons().size());
        return aDialog.result();
    });
    ShowClosedOrders(terminal.form());
    EXPECT_EQ(0, listed);
    ASSERT_FALSE(boxes.boxes.empty());
    // The message box has to say that the server is not answering instead of silently showing an
    // empty list.
    EXPECT_EQ(kServerNotAnswering, boxes.boxes.back().text);
}
