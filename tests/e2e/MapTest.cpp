/*
 * Runs the room map of the demo restaurant against a real server through an E2eTerminal, with the
 * EnableMap setting switched on for each test's scope. The helpers look up map and tab buttons
 * only after pending deletions have run, because a rebuild replaces the buttons. Tables are opened
 * by typing a name and pressing the open key, and they are filled and closed through the terminal.
 * A second client made from the request calls stands in for another terminal. Map hooks record
 * drops and opens, so drags can be checked without moving any bill.
 */
#include "E2eTerminal.h"
#include "WidgetTestSupport.h"
#include "api/ClientRequestDesks.h"
#include "api/bill/DeskOperations.h"
#include "core/LocalSettings.h"
#include "orders/DataOrderItem.h"
#include "records/DataProduct.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestDeskButton.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/map/FrameDeskOpened.h"
#include "screens/map/FrameMap.h"
#include "shell/FormMain.h"
#include "shell/Terminal.h"
#include "signin/login/UsersLoginLarge.h"
#include "signin/users/UsersList.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The room map of the demo restaurant against a real server: what it shows, what a tap and
// a drag do, and when it is built again.
namespace {

// At 59 Kč, two lagers give the 118 expected on the map button.
constexpr int kLager = 1; // 59 Kč
// These are the background colours expected on buttons: a free table, an open one, a staff account
// without and with a bill, and the chosen room tab.
const QColor kFree{0x35, 0x98, 0xDB};
const QColor kOpen{0x7B, 0x04, 0x24};
const QColor kStaffEmpty{0xE8, 0x8A, 0x06};
const QColor kStaffOwing{0xCD, 0x4B, 0x27};
const QColor kSelectedTab{0x00, 0x96, 0x00};

// Set once the terminal exists: its start gives the settings their defaults.
struct MapOn {
    // The setting is switched off again on destruction, so later tests in the same process start
    // with the map off.
    MapOn() { SetLocalSeting(u"EnableMap"_s, true); }
    ~MapOn() { SetLocalSeting(u"EnableMap"_s, false); }
};

// The map's table or strip button of that name, after the last rebuild.
TRestFoodButton* MapButton(TFormMain& aForm, const QString& aName) {
    // Rebuilt buttons are removed with deferred deletion; flushing it first keeps findChildren
    // from returning an old button of the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto* button : aForm.Map().findChildren<TRestFoodButton*>())
        if (button->text() == aName)
            return button;
    return nullptr;
}

// The room tabs are the action buttons on PanelMapRooms, looked up after the same flush.
QList<TRestActionButton*> Tabs(TFormMain& aForm) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return aForm.Map().PanelMapRooms->findChildren<TRestActionButton*>();
}

// Types the name into the keypad's input and presses the open key, the same path a waiter takes
// for a table that is not on the map.
void OpenByName(TFormMain& aForm, const QString& aName) {
    aForm.Keypad().EditInput->setText(aName);
    aForm.Keypad().ButtonOpenTable->click();
}

// Opens the table, orders one lager and closes it again: the map shows once more.
void OrderOneLager(E2eTerminal& aTerminal, const QString& aName) {
    OpenByName(aTerminal.form(), aName);
    ASSERT_EQ(aName, aTerminal.form().Desk().DeskName());
    aTerminal.addProduct(kLager, 1);
    // Closing with the keypad key must bring the map back, which the next line checks.
    aTerminal.form().Keypad().ButtonCloseTable->click();
    ASSERT_TRUE(aTerminal.form().Map().isVisible());
}

// Gives false when the button is missing, so it can be polled in WaitUntil while the map is still
// rebuilding.
bool Colored(TFormMain& aForm, const QString& aName, const QColor& aColor) {
    const TRestFoodButton* button = MapButton(aForm, aName);
    return button && button->BackColor() == aColor;
}

// One lager on the table, sent by another terminal with the request calls.
void AnotherTerminalOrders(const QString& aDeskName) {
    // Creates the desk on the server under the signed-in user's ID, then sends one line priced
    // from the cache as another terminal would.
    TClientRequestDesks create;
    ASSERT_TRUE(create.ExecuteCreate(aDeskName, GetUser().ID));
    ASSERT_TRUE(create.Response.Desk && create.Response.Desk->Exists);
    TDataProduct product;
    product.GetDataFromCache(kLager);
    TDataOrderItem line;
    line.IDProduct = product.ID;
    line.Name = product.Name.str();
    line.Price = product.GetPrice(false, false);
    line.Vat = product.GetVat(false);
    line.VatType = product.GetVatType(false);
    line.Count = 1;
    TDeskContent content;
    // The content keeps the line's address, so the line must outlive the close request below.
    content.Items.push_back(&line);
    TClientRequestDesks close;
    ASSERT_TRUE(close.ExecuteClose(create.Response.Desk->ID, content));
    ASSERT_TRUE(close.Response.Status) << close.Response.ErrorMessage.toStdString();
}

} // namespace

TEST(Map, SeedRoomsTablesStripStaffAndBarKey) {
    E2eTerminal terminal(u"127.0.0.220"_s);
    const MapOn map;
    terminal.start();
    TFormMain& form = terminal.form();
    TFrameMap& panel = form.Map();
    // Waits until the map is shown and its three room tabs are built.
    ASSERT_TRUE(WaitUntil([&] { return panel.isVisible() && Tabs(form).size() == 3; }, 5000));

    // Three rooms share the row; the first is chosen and its tables sit at their places.
    const QList<TRestActionButton*> tabs = Tabs(form);
    const QStringList names{u"Lokál"_s, u"Salonek"_s, u"Zahrádka"_s};
    for (TRestActionButton* tab : tabs) {
        EXPECT_EQ(names[tab->Tag()], tab->text());
        // Each tab's place comes from its index, the tab count and the row's width.
        EXPECT_EQ(MapTabRect(tab->Tag(), 3, panel.PanelMapRooms->width()), tab->geometry());
        EXPECT_EQ(tab->Tag() == 0 ? kSelectedTab : kFree, tab->BackColor());
    }
    TRestFoodButton* first = MapButton(form, u"Stůl 1"_s);
    ASSERT_NE(nullptr, first);
    // The expected place is computed from the seed record of Stůl 1 and the size of the table
    // panel.
    EXPECT_EQ(MapTableRect({u"Stůl 1"_s, 8, 6, 22, 28}, panel.PanelMapTables->size()),
              first->geometry());
    EXPECT_EQ(kFree, first->BackColor());
    EXPECT_FALSE(first->PriceVisible()); // no bill, no amount
    EXPECT_TRUE(first->isVisibleTo(&panel));
    // Stůl 7 has a button, but it is not shown with the first room chosen.
    EXPECT_FALSE(MapButton(form, u"Stůl 7"_s)->isVisibleTo(&panel));

    // A tap opens the table; closing it brings the map back with the table's sum.
    QTest::mouseClick(MapButton(form, u"Stůl 2"_s), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return form.Desk().DeskName() == u"Stůl 2"_s; }, 5000));
    EXPECT_TRUE(form.DeskOpened());
    EXPECT_FALSE(panel.isVisible());
    terminal.addProduct(kLager, 2);
    form.Keypad().ButtonCloseTable->click();
    ASSERT_TRUE(panel.isVisible());
    ASSERT_TRUE(Colored(form, u"Stůl 2"_s, kOpen));
    // Two lagers at 59 give 118.
    EXPECT_EQ(118, MapButton(form, u"Stůl 2"_s)->Price());
    EXPECT_TRUE(MapButton(form, u"Stůl 2"_s)->PriceVisible());
    EXPECT_TRUE(Colored(form, u"Stůl 1"_s, kFree));

    // A table that is not on the map goes to the strip; the startup table to the "Bar" key.
    OrderOneLager(terminal, u"Terasa"_s);
    ASSERT_TRUE(Colored(form, u"Terasa"_s, kOpen));
    // A table without a seat on the map is given the MapOther object name on the strip.
    EXPECT_EQ(u"MapOther"_s, MapButton(form, u"Terasa"_s)->objectName());
    // The startup table gets no map button and is reached only through ButtonShowBar.
    EXPECT_EQ(nullptr, MapButton(form, u"Bar"_s));
    auto* bar = form.findChild<TRestFoodButton*>(u"ButtonShowBar"_s);
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(kOpen, bar->BackColor());

    // Every user has a staff account: orange while it owes nothing, red-orange after.
    terminal.terminal().SignInWindow().FrameUsers->RefreshSezData();
    form.RepaintMap(true);
    EXPECT_TRUE(Colored(form, u"Jana Nováková"_s, kStaffEmpty));
    // Ordering on a user's name fills that staff account and turns it red-orange, while other
    // accounts stay orange.
    OrderOneLager(terminal, u"Eva Dvořáková"_s);
    EXPECT_TRUE(Colored(form, u"Eva Dvořáková"_s, kStaffOwing));
    EXPECT_TRUE(Colored(form, u"Jana Nováková"_s, kStaffEmpty));

    // A tap while the table key is disabled opens nothing and leaves the keypad as it was.
    const QString keyed = form.Keypad().EditInput->text();
    // With the open key disabled, a tap on the map must neither type the name nor open the table.
    form.Keypad().ButtonOpenTable->setEnabled(false);
    QTest::mouseClick(MapButton(form, u"Stůl 4"_s), Qt::LeftButton);
    EXPECT_EQ(keyed, form.Keypad().EditInput->text());
    EXPECT_FALSE(form.DeskOpened());
    form.Keypad().ButtonOpenTable->setEnabled(true);

    // The "Bar" key opens the startup table.
    bar->click();
    EXPECT_TRUE(form.DeskOpened());
    EXPECT_EQ(u"Bar"_s, form.Desk().DeskName());
    EXPECT_FALSE(panel.isVisible());
}

TEST(Map, AnEqualListKeepsTheMapAndAnotherTerminalsSumRebuildsIt) {
    E2eTerminal terminal(u"127.0.0.221"_s);
    const MapOn map;
    terminal.start();
    TFormMain& form = terminal.form();
    TFrameMap& panel = form.Map();
    ASSERT_TRUE(WaitUntil([&] { return panel.isVisible() && MapButton(form, u"Stůl 3"_s); }));
    // The rebuild count before the refreshes shows whether any of them rebuilt the map.
    const int builds = panel.RebuildCount();
    form.RefreshMap();
    // The panel is given clones of its own cache, an equal list, so the count must stay the same.
    panel.RefreshOpenedDesks([&] {
        TOwningList<TDataDesk> same;
        for (const auto& desk : panel.DesksCache())
            same.push_back(
                std::unique_ptr<TDataDesk>(static_cast<TDataDesk*>(desk->Clone().release())));
        return same;
    }());
    EXPECT_EQ(builds, panel.RebuildCount());

    // The server tells this terminal of the other one's table; the map follows.
    AnotherTerminalOrders(u"Stůl 3"_s);
    EXPECT_TRUE(WaitUntil([&] { return Colored(form, u"Stůl 3"_s, kOpen); }, 10000));
    // The server's push for the other terminal's table rebuilds the map exactly once and shows its
    // 59.
    EXPECT_EQ(builds + 1, panel.RebuildCount());
    EXPECT_EQ(59, MapButton(form, u"Stůl 3"_s)->Price());
}

TEST(Map, DraggingATableOntoAnotherHandsBothOnAndElsewhereNothing) {
    E2eTerminal terminal(u"127.0.0.222"_s);
    const MapOn map;
    terminal.start();
    TFormMain& form = terminal.form();
    TFrameMap& panel = form.Map();
    ASSERT_TRUE(WaitUntil([&] { return panel.isVisible() && MapButton(form, u"Stůl 1"_s); }));
    QStringList drops;
    QStringList opened;
    // The hooks record drops as "from>to" and taps as names, in place of moving or opening any
    // bill.
    TMapHooks hooks;
    hooks.DropOnto = [&](const QString& aFrom, const QString& aTo) { drops << aFrom + u'>' + aTo; };
    hooks.OpenDesk = [&](const QString& aName) { opened << aName; };
    panel.SetHooks(hooks);

    struct Case {
        Qt::MouseButton button;
        QString target; // empty: a place with no table
        QString expected;
    };
    // A right press starts dragging at once, while a left one must be held like a finger; a drop
    // on itself or on empty floor must yield no drop.
    const Case cases[] = {
        {Qt::RightButton, u"Stůl 5"_s, u"Stůl 1>Stůl 5"_s},
        {Qt::LeftButton, u"Stůl 6"_s, u"Stůl 1>Stůl 6"_s}, // held like a finger
        {Qt::RightButton, u"Stůl 1"_s, QString()},
        {Qt::RightButton, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        drops.clear();
        TRestFoodButton* target = c.target.isEmpty() ? nullptr : MapButton(form, c.target);
        TRestFoodButton* source = MapButton(form, u"Stůl 1"_s);
        ASSERT_NE(nullptr, source);
        QTest::mousePress(source, c.button, {}, source->rect().center());
        if (c.button == Qt::LeftButton) {
            // The drag button appears only after the hold, so the test waits for it for up to two
            // seconds.
            ASSERT_TRUE(WaitUntil([&] { return panel.TableButton() != nullptr; }, 2000));
        }
        ASSERT_NE(nullptr, panel.TableButton());
        // The move goes to the target's centre in the source's coordinates, or, with no target, to
        // a point at mid width 2 pixels below the top of the table panel.
        const QPoint over =
            target
                ? source->mapFromGlobal(target->mapToGlobal(target->rect().center()))
                : source->mapFrom(&panel, QPoint(panel.width() / 2, panel.PanelMapTables->y() + 2));
        // The move is sent straight to the source with the button still held, as during a real
        // drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(source->mapToGlobal(over)),
                         Qt::NoButton, c.button, {});
        QCoreApplication::sendEvent(source, &move);
        if (!c.expected.isEmpty()) {
            // While over another table, the drag button reads "Stůl 1 -> " followed by the
            // target's name.
            EXPECT_EQ(u"Stůl 1 -> "_s + c.target, panel.TableButton()->text());
        }
        QTest::mouseRelease(source, c.button, {}, over);
        QCoreApplication::processEvents();
        EXPECT_EQ(c.expected.isEmpty() ? QStringList() : QStringList{c.expected}, drops);
        // After the release, the drag button is gone in every case.
        EXPECT_EQ(nullptr, panel.TableButton());
    }
    // A short tap is not a drag.
    QTest::mouseClick(MapButton(form, u"Stůl 4"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList{u"Stůl 4"_s}, opened);
    EXPECT_TRUE(drops.isEmpty());
}

TEST(OpenTablesList, TheTitleDropsItDownAndUpAClickOutsideHidesItAPickOpensTheTable) {
    E2eTerminal terminal(u"127.0.0.223"_s);
    terminal.start();
    TFormMain& form = terminal.form();
    // Leaves Stůl 2 and Terasa each open with one lager, so the list has entries with sums.
    for (const QString& name : {u"Stůl 2"_s, u"Terasa"_s}) {
        OpenByName(form, name);
        terminal.addProduct(kLager, 1);
        form.Keypad().ButtonCloseTable->click();
    }
    OpenByName(form, u"Terasa"_s);
    auto* title = form.findChild<QLabel*>(u"LabelOpenedDeskTitle"_s);
    auto* panel = form.findChild<QWidget*>(u"PanelOpenDeskTitle"_s);
    ASSERT_TRUE(title && panel);
    EXPECT_EQ(u"Terasa"_s, title->text());
    EXPECT_EQ(Qt::PointingHandCursor, panel->cursor().shape());
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(16, title->font().pixelSize());
    const QImage shown = Render(*panel);
    // The panel has more pixels of that orange than it is wide, so the colour covers more than a
    // single row.
    EXPECT_GT(CountColor(shown, shown.rect(), QColor(0xE8, 0x8A, 0x05)), shown.width());

    TFrameDeskOpened& list = form.DesksList();
    QTest::mouseClick(title, Qt::LeftButton);
    ASSERT_TRUE(list.isVisible());
    // The list drops down directly under the title panel, its position taken in the form's
    // coordinates.
    EXPECT_EQ(panel->mapTo(&form, QPoint(0, panel->height())), list.pos());
    QStringList names;
    for (TRestDeskButton* button : list.Buttons())
        names << button->text();
    EXPECT_TRUE(names.contains(u"Stůl 2"_s) && names.contains(u"Terasa"_s) &&
                names.contains(u"Bar"_s))
        << names.join(u',').toStdString();
    // A second click on the title hides the list again.
    QTest::mouseClick(title, Qt::LeftButton);
    EXPECT_FALSE(list.isVisible());

    QTest::mouseClick(title, Qt::LeftButton);
    ASSERT_TRUE(list.isVisible());
    // A click anywhere outside the list, here on the keypad's 5, hides it as well.
    QTest::mouseClick(form.Keypad().Button5, Qt::LeftButton);
    EXPECT_FALSE(list.isVisible());

    QTest::mouseClick(title, Qt::LeftButton);
    TRestDeskButton* second = nullptr;
    for (TRestDeskButton* button : list.Buttons())
        if (button->text() == u"Stůl 2"_s)
            second = button;
    ASSERT_NE(nullptr, second);
    // Stůl 2 holds one lager, so its button shows 59.
    EXPECT_EQ(59, second->Price());
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(u"Stůl 2"_s, form.Desk().DeskName());
    EXPECT_EQ(u"Stůl 2"_s, title->text());
}
