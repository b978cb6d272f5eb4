/*
 * Builds TFrameMap from desk lists without a server. The fixture enables the map setting and gives
 * the restaurant a one-room map that holds only table "1". It links the bar key and supplies two
 * staff names through the hooks. RefreshOpenedDesks then sorts the list: desks on the map stay on
 * it, the startup desk goes to the bar key, and staff accounts followed by off-map tables fill the
 * strip. The tests check the strip's order, colours, sums and geometry, its rebuild count and
 * scroll keys, and the label shown while one table is dragged onto another.
 */
#include "screens/map/FrameMap.h"

#include "TestSupport.h"
#include "core/LocalSettings.h"
#include "records/DataRestaurant.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestCategoryButton.h"
#include "screens/buttons/RestFoodButton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The map built from a given table list, without a server: the strip and its scroll keys,
// staff accounts and the startup table.
namespace {

// Scroll-key colours when the key cannot move the strip and when it can.
const QColor kKeyOff{0x13, 0x13, 0x13};
const QColor kKeyOn{0x00, 0x96, 0x00};

std::unique_ptr<TDataDesk> Desk(int aID, const QString& aName, int aSum, bool aStartup = false) {
    auto desk = std::make_unique<TDataDesk>();
    desk->Exists = true;
    desk->ID = aID;
    desk->Name = aName;
    desk->_SumPrice = aSum;
    desk->Startup = aStartup;
    return desk;
}

class FrameMapTest : public ::testing::Test {
protected:
    FrameMapTest() {
        SetLocalSeting(u"EnableMap"_s, true);
        GetRestaurant().Map =
            uR"([{"name":"Lokál","desks":[{"name":"1","top":0,"left":0,"width":10,"height":10}]}])"_s;
        fMap.resize(700, 500);
        fMap.SetBarButton(&fBar);
        TMapHooks hooks;
        hooks.UserNames = [] { return QStringList{u"Eva"_s, u"Petr"_s}; };
        fMap.SetHooks(hooks);
    }
    // The restaurant object is shared beyond this fixture, so the map text is cleared after each
    // test.
    ~FrameMapTest() override { GetRestaurant().Map.clear(); }

    // The list: the startup table, table 1 of the map, Petr's account and n tables elsewhere.
    TOwningList<TDataDesk> List(int aElsewhere, int aFirstSum = 120) {
        TOwningList<TDataDesk> desks;
        desks.push_back(Desk(1, u"Bar"_s, 45, true));
        desks.push_back(Desk(2, u"1"_s, aFirstSum));
        desks.push_back(Desk(3, u"Petr"_s, 80));
        // The extra tables, "Venku 0" onward with ids from 10, each have sum 10. None is on the
        // map, so each one lands in the strip.
        for (int i = 0; i < aElsewhere; ++i)
            desks.push_back(Desk(10 + i, u"Venku %1"_s.arg(i), 10));
        return desks;
    }

    std::vector<TRestFoodButton*> Strip() {
        // Flushing deferred deletions first removes buttons scheduled with deleteLater, so only
        // live buttons are collected.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<TRestFoodButton*> strip;
        for (auto* button : fMap.PanelMapOthers->findChildren<TRestFoodButton*>())
            strip.push_back(button);
        // findChildren does not return buttons in screen order, so they are sorted by x.
        std::sort(strip.begin(), strip.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return strip;
    }

    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    TRestFoodButton fBar;
    TFrameMap fMap;
};

} // namespace

TEST_F(FrameMapTest, StaffFirstThenTablesOffTheMapTheStartupTableOnTheBarKey) {
    fMap.RefreshOpenedDesks(List(1));
    const std::vector<TRestFoodButton*> strip = Strip();
    // Table "1" is on the map and "Bar" is the startup table, so the strip holds only Eva, Petr
    // and Venku 0. Eva has no desk, so her sum is 0. Petr's account desk has sum 80.
    ASSERT_EQ(3u, strip.size());
    const QStringList names{u"Eva"_s, u"Petr"_s, u"Venku 0"_s};
    const QColor colors[] = {{0xE8, 0x8A, 0x06}, {0xCD, 0x4B, 0x27}, {0x7B, 0x04, 0x24}};
    const int sums[] = {0, 80, 10};
    for (std::size_t i = 0; i < strip.size(); ++i) {
        EXPECT_EQ(names[int(i)], strip[i]->text());
        EXPECT_EQ(colors[i], strip[i]->BackColor()) << i;
        EXPECT_EQ(sums[i], strip[i]->Price()) << i;
        // Buttons are 110 wide at a step of 113, so button i starts at x = 113·i.
        EXPECT_EQ(QRect(int(i) * 113, 0, 110, 54), strip[i]->geometry());
    }
    EXPECT_EQ(45, fBar.Price());
    EXPECT_EQ(QColor(0x7B, 0x04, 0x24), fBar.BackColor());
    // All three buttons fit, so the left scroll key is hidden.
    EXPECT_FALSE(fMap.ButtonPanelOthersMoveLeft->isVisibleTo(&fMap));

    // The same names and sums build nothing again; a changed sum does.
    const int builds = fMap.RebuildCount();
    // The same list, with the same names and sums, must not rebuild the strip. Changing one sum
    // from 120 to 121 rebuilds it once.
    fMap.RefreshOpenedDesks(List(1));
    EXPECT_EQ(builds, fMap.RebuildCount());
    fMap.RefreshOpenedDesks(List(1, 121));
    EXPECT_EQ(builds + 1, fMap.RebuildCount());

    // Without the startup table the key waits in orange without a sum.
    TOwningList<TDataDesk> withoutBar = List(0);
    withoutBar.erase(withoutBar.begin());
    fMap.RefreshOpenedDesks(std::move(withoutBar));
    // Without a startup desk, the bar key shows sum 0 and the same colour as Eva's button.
    EXPECT_EQ(0, fBar.Price());
    EXPECT_EQ(QColor(0xE8, 0x8A, 0x06), fBar.BackColor());
}

TEST_F(FrameMapTest, TheScrollKeysMoveTheStripOneButtonAtATimeAndStopAtItsEnds) {
    fMap.RefreshOpenedDesks(List(10)); // 12 in the strip: 2 staff accounts, 10 tables
    ASSERT_EQ(12u, Strip().size());
    TRestCategoryButton& left = *fMap.ButtonPanelOthersMoveLeft;
    TRestCategoryButton& right = *fMap.ButtonPanelOthersMoveRight;
    ASSERT_TRUE(left.isVisibleTo(&fMap) && right.isVisibleTo(&fMap));
    EXPECT_EQ(kKeyOff, left.BackColor());
    EXPECT_EQ(kKeyOn, right.BackColor());
    // 580 pixels between the keys show 5 of the 12: 7 steps to the end.
    const int steps = 12 - fMap.PanelMapOthers->width() / 113;
    ASSERT_EQ(7, steps);
    // Pressing right twice more than needed shows the scroll stopping at 7. The right key turns
    // off from the seventh press on, and the left key stays on.
    for (int i = 1; i <= steps + 2; ++i) {
        QTest::mouseClick(&right, Qt::LeftButton);
        EXPECT_EQ(std::min(i, steps), fMap.PanelMapOthersScroll());
        EXPECT_EQ(i >= steps ? kKeyOff : kKeyOn, right.BackColor()) << i;
        EXPECT_EQ(kKeyOn, left.BackColor());
    }
    // The strip's parent has moved left by 7·113 = 791 pixels.
    EXPECT_EQ(-steps * 113, Strip().front()->parentWidget()->x());
    // Left presses run the scroll from 6 down past 0, where it stays. The right key stays on
    // throughout.
    for (int i = steps - 1; i >= -1; --i) {
        QTest::mouseClick(&left, Qt::LeftButton);
        EXPECT_EQ(std::max(i, 0), fMap.PanelMapOthersScroll());
        EXPECT_EQ(kKeyOn, right.BackColor());
    }
    EXPECT_EQ(kKeyOff, left.BackColor());
    EXPECT_EQ(0, Strip().front()->parentWidget()->x());
}

// A table dragged onto another: the label names both whole ("Stůl 3 -> Stůl 15").
TEST_F(FrameMapTest, TheDragLabelShowsBothTablesWhole) {
    GetRestaurant().Map =
        uR"([{"name":"Lokál","desks":[{"name":"Stůl 3","top":0,"left":0,"width":20,"height":20},
                                      {"name":"Stůl 15","top":50,"left":50,"width":20,"height":20}]}])"_s;
    fMap.show();
    fMap.RepaintMap(true);
    // The desks are refreshed after RepaintMap, so the drawn table buttons carry their names when
    // they are searched.
    fMap.RefreshOpenedDesks(List(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TRestFoodButton* from = nullptr;
    TRestFoodButton* to = nullptr;
    for (auto* button : fMap.findChildren<TRestFoodButton*>()) {
        if (button->text() == u"Stůl 3"_s)
            from = button;
        if (button->text() == u"Stůl 15"_s)
            to = button;
    }
    ASSERT_TRUE(from && to);
    const QPointF start = QRectF(from->rect()).center();
    const QPointF end = from->mapFromGlobal(to->mapToGlobal(QRectF(to->rect()).center()));
    // A right-button press starts the drag. A move with the right button held, ending over the
    // centre of "Stůl 15", brings up the label.
    QMouseEvent press(QEvent::MouseButtonPress, start, from->mapToGlobal(start), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &press);
    QMouseEvent move(QEvent::MouseMove, end, from->mapToGlobal(end), Qt::NoButton, Qt::RightButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(from, &move);
    const auto* label = fMap.findChild<QPushButton*>(u"TableButton"_s);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(u"Stůl 3 -> Stůl 15"_s, label->text());
    // The label must be at least as wide as its text, so neither table name is cut off.
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
}
