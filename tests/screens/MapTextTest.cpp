/*
 * Checks that ParseMapText turns a room list into rooms with their desks, whether the list comes
 * as bare JSON or as one quoted string with escaped quotes, and returns nothing for any other
 * text. Then checks how MapTabRect lays out room tabs and how MapTableRect turns a desk's values
 * into pixels, rounding up.
 */
#include "screens/map/MapText.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(MapText, ReadsRoomsFromPlainQuotedAndEscapedTexts) {
    const QString plain =
        uR"([{"name":"Lokál","desks":[{"name":" Stůl 1 ","top":10,"left":"50","width":20,"height":"15"}]},{"name":"Salonek","desks":[]}])"_s;
    // Escaping every double quote and wrapping the result in quotes gives the same list as it
    // looks when sent as a JSON string value. Both forms must give the same rooms.
    QString escaped = plain;
    escaped.replace(u"\""_s, u"\\\""_s);
    const QString quoted = u"\"" + escaped + u"\"";
    for (const QString& text : {plain, quoted}) {
        SCOPED_TRACE(text.toStdString());
        const auto rooms = ParseMapText(text);
        ASSERT_TRUE(rooms);
        ASSERT_EQ(2u, rooms->size());
        EXPECT_EQ(u"Salonek"_s, (*rooms)[1].Name);
        ASSERT_EQ(1u, (*rooms)[0].Desks.size());
        const TMapTable& table = (*rooms)[0].Desks[0];
        EXPECT_EQ(u"Stůl 1"_s, table.Name);
        // The desk's left and height arrive as strings ("50", "15") and its top and width as
        // numbers, yet all four are read as numbers. Left maps to x and top maps to y.
        EXPECT_EQ(QRect(50, 10, 20, 15), QRect(table.Left, table.Top, table.Width, table.Height));
    }
}

// The cases are an empty text, an object in place of a list, a desk whose top is not a number, and
// a list cut short.
TEST(MapText, ShowsNoMapForATextThatIsNoRoomList) {
    for (const QString& text :
         QStringList{QString(), u"{}"_s,
                     u"[{\"name\":\"A\",\"desks\":[{\"name\":\"1\",\"top\":\"x\"}]}]"_s, u"[1"_s})
        EXPECT_FALSE(ParseMapText(text)) << text.toStdString();
}

TEST(MapText, PlacesTabsAndTablesRoundingUp) {
    // Three rooms on a 706-pixel row: Ceil(700 / 3) = 234 wide, 6 apart.
    EXPECT_EQ(QRect(0, 0, 234, 54), MapTabRect(0, 3, 706));
    EXPECT_EQ(QRect(240, 0, 234, 54), MapTabRect(1, 3, 706));
    EXPECT_EQ(QRect(480, 0, 234, 54), MapTabRect(2, 3, 706));
    // 400 high, 600 wide.
    EXPECT_EQ(QRect(300, 40, 120, 60), MapTableRect({u"T"_s, 10, 50, 20, 15}, QSize(600, 400)));
    // 33% of 101 is 33.33, which becomes 34 on every side, so fractions round up rather than to
    // the nearest pixel.
    EXPECT_EQ(QRect(34, 34, 34, 34), MapTableRect({u"T"_s, 33, 33, 33, 33}, QSize(101, 101)));
}
