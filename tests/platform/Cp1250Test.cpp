#include "platform/Cp1250.h"

#include <gtest/gtest.h>

TEST(Cp1250, EveryByteDecodesAndEncodesBackUnlessTheCodePageLeavesItUnassigned) {
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = cp1250::decode(all);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(text[0x8A - 1], u'Š');
    EXPECT_EQ(text[0xE8 - 1], u'č');
    EXPECT_EQ(text[0x81 - 1], u'?');
    QByteArray expected = all;
    for (const int unassigned : {0x81, 0x83, 0x88, 0x90, 0x98})
        expected[unassigned - 1] = '?';
    EXPECT_EQ(cp1250::encode(text), expected);
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    EXPECT_EQ(cp1250::encode(u"Příliš €"), QByteArray("P\xf8\xedli\x9a \x80"));
    EXPECT_EQ(cp1250::encode(u"a\u00e6b\U0001F37Ac\xd800"), QByteArray("a?b?c?"));
    QByteArray out("x");
    cp1250::appendEncoded(out, u"ň");
    EXPECT_EQ(out, QByteArray("x\xf2"));
}
