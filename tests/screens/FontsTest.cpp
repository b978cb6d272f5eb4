/*
 * Checks that each family the screens ask for resolves to the listed family, with Arial matched by
 * Liberation Sans. It also checks that both Dosis faces have a glyph for every Czech accented
 * letter in the test string.
 */
#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

TEST(Fonts, TheScreensFacesResolve) {
    const struct {
        const char* asked;
        const char* resolved;
    } cases[] = {
        {"Dosis", "Dosis"},
        {"Dosis-Medium", "Dosis Medium"},
        {"Arial", "Liberation Sans"},
        {"Tahoma", "Tahoma"},
    };
    for (const auto& c : cases) {
        const QFont font(QString::fromLatin1(c.asked), 12);
        // QFontInfo reports the family that was actually matched. This differs from the asked name
        // whenever a substitute is chosen.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.resolved)) << c.asked;
    }
}

TEST(Fonts, DosisCarriesCzechLetters) {
    for (const char* family : {"Dosis", "Dosis-Medium"}) {
        const QRawFont raw = QRawFont::fromFont(QFont(QString::fromLatin1(family), 12));
        for (const QChar letter : QStringLiteral("áčďéěíňóřšťúůýžČŘŠŽ"))
            EXPECT_TRUE(raw.supportsCharacter(letter))
                << family << " " << QString(letter).toStdString();
    }
}
