/*
 * Checks the Windows-1250 conversions: decode and encode of every byte, and one-pass appendUtf8
 * against decoding followed by UTF-8 encoding. It also checks encoding of characters the code page
 * lacks.
 */
#include "platform/Cp1250.h"

#include <gtest/gtest.h>

// Bytes 1 to 255 each decode to one character, so text[b - 1] holds byte b. Unassigned bytes
// decode to '?' and so encode back as '?', which is why expected replaces exactly those five.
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

// The one-pass conversion for the logs writes what decoding and UTF-8 encoding would, after
// whatever the line already holds.
TEST(Cp1250, EveryByteAppendsAsUtf8) {
    // Starts at byte 0 here, so the NUL byte goes through the conversion too.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    QByteArray line = "x ";
    cp1250::appendUtf8(line, all);
    QByteArray expected = "x ";
    expected += cp1250::decode(all).toUtf8();
    EXPECT_EQ(line, expected);
    EXPECT_TRUE(line.contains("\xC5\xA0")) << "Š";     // 0x8A
    EXPECT_TRUE(line.contains("\xE2\x82\xAC")) << "€"; // 0x80, three bytes
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
    EXPECT_EQ(cp1250::encode(u"Příliš €"), QByteArray("P\xf8\xedli\x9a \x80"));
    // The emoji is two UTF-16 units but still gives one '?', and a lone surrogate also gives one.
    EXPECT_EQ(cp1250::encode(u"a\u00e6b\U0001F37Ac\xd800"), QByteArray("a?b?c?"));
    QByteArray out("x");
    // appendEncoded adds to what out already holds.
    cp1250::appendEncoded(out, u"ň");
    EXPECT_EQ(out, QByteArray("x\xf2"));
}
