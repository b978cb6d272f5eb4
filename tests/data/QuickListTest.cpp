/*
 * Checks semicolon-delimited lists: ";a;b;" holds two items and an index past the end gives an
 * empty string, a match needs a whole item with only ASCII letters folded, and adding appends even
 * a repeated item, turning an empty list into ";a;".
 */
#include "data/GlobalQuickList.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(QuickList, CountAndItems) {
    EXPECT_EQ(QuickListCount(u";a;b;"_s), 2);
    EXPECT_EQ(QuickListCount(QString()), 0);
    EXPECT_EQ(QuickListGetItem(u";a;b;"_s, 0), u"a"_s);
    EXPECT_EQ(QuickListGetItem(u";a;b;"_s, 1), u"b"_s);
    EXPECT_EQ(QuickListGetItem(u";a;b;"_s, 2), QString());
    EXPECT_EQ(QuickListCount(u"a;b;"_s), 1);
    EXPECT_EQ(QuickListGetItem(u"a;b;"_s, 0), QString());
}

TEST(QuickList, Find) {
    EXPECT_TRUE(QuickListFindItem(u";Pivo;Víno;"_s, u"pivo"_s));
    EXPECT_FALSE(QuickListFindItem(u";Pivo;Víno;"_s, u"VÍNO"_s)); // only a-z fold
    EXPECT_TRUE(QuickListFindItem(u"a;b;"_s, u"A"_s));
    EXPECT_FALSE(QuickListFindItem(u";abc;"_s, u"ab"_s));
}

TEST(QuickList, Add) {
    QString list;
    QuickListAddItem(list, u"a"_s);
    QuickListAddItem(list, u"a"_s);
    EXPECT_EQ(list, u";a;a;"_s);
}
