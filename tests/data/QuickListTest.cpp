#include "data/GlobalQuickList.h"

#include <gtest/gtest.h>

TEST(QuickList, CountAndItems) {
    EXPECT_EQ(QuickListCount(u";a;b;"_qs), 2);
    EXPECT_EQ(QuickListCount(QString()), 0);
    EXPECT_EQ(QuickListGetItem(u";a;b;"_qs, 0), u"a"_qs);
    EXPECT_EQ(QuickListGetItem(u";a;b;"_qs, 1), u"b"_qs);
    EXPECT_EQ(QuickListGetItem(u";a;b;"_qs, 2), QString());
    EXPECT_EQ(QuickListCount(u"a;b;"_qs), 1);
    EXPECT_EQ(QuickListGetItem(u"a;b;"_qs, 0), QString());
}

TEST(QuickList, Find) {
    EXPECT_TRUE(QuickListFindItem(u";Pivo;Víno;"_qs, u"pivo"_qs));
    EXPECT_FALSE(QuickListFindItem(u";Pivo;Víno;"_qs, u"VÍNO"_qs)); // only a-z fold
    EXPECT_TRUE(QuickListFindItem(u"a;b;"_qs, u"A"_qs));
    EXPECT_FALSE(QuickListFindItem(u";abc;"_qs, u"ab"_qs));
}

TEST(QuickList, Add) {
    QString list;
    QuickListAddItem(list, u"a"_qs);
    QuickListAddItem(list, u"a"_qs);
    EXPECT_EQ(list, u";a;a;"_qs);
}
