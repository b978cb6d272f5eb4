#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/Regional.h"
#include "core/TextUtils.h"
#include "core/Version.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

class RegionalScope {
public:
    explicit RegionalScope(const RegionalSettings& s) { SetRegional(s); }
    ~RegionalScope() { SetRegional(RegionalSettings::czech()); }
};

} // namespace

TEST(NumberText, GetStrIsInt) {
    const std::pair<const char*, bool> cases[] = {
        {"12", true},  {"-5", true}, {"0", true}, {"+5", false},          {"1.0", false},
        {" 5", false}, {"-", false}, {"", false}, {"123456789012", true}, {"1234567890123", false},
        {"5-", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(GetStrIsInt(QString::fromLatin1(text)), expected) << text;
}

TEST(NumberText, StrictIntegersAcceptHexAndSign) {
    const std::pair<const char*, int> good[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$ff", 255},
        {"045", 45},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [text, expected] : good)
        EXPECT_EQ(StrToInt(QString::fromLatin1(text)), expected) << text;
    for (const char* bad : {"", "abc", "12.5", "1e3", "null", " 5", "2147483648", "0x", "$", "1 2"})
        EXPECT_THROW(StrToInt(QString::fromLatin1(bad)), ConvertError) << bad;
}

TEST(NumberText, GetStrIsFloatAcceptsEitherSeparator) {
    for (const char* good : {"12.5", "12,5", "-3", "1e3", "1,5E-2", ".5", "5."})
        EXPECT_TRUE(GetStrIsFloat(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", "abc", "1.2.3", "1 000", "1e", "-", "12,5x"})
        EXPECT_FALSE(GetStrIsFloat(QString::fromLatin1(bad))) << bad;
}

TEST(NumberText, RegionalDecimalsFollowTheSettings) {
    EXPECT_EQ(StrToFloat(u"21"), 21);
    EXPECT_EQ(StrToFloat(u"1,5"), 1.5L);
    EXPECT_THROW(StrToFloat(u"21.5"), ConvertError);
    EXPECT_EQ(FloatToStr(1.5L), QStringLiteral("1,5"));
    EXPECT_EQ(FloatToStr(0.1L + 0.2L), QStringLiteral("0,3"));
    RegionalScope english(RegionalSettings::english());
    EXPECT_EQ(StrToFloat(u"21.5"), 21.5L);
    EXPECT_THROW(StrToFloat(u"21,5"), ConvertError);
    EXPECT_EQ(FloatToStr(1.5L), QStringLiteral("1.5"));
}

// Short decimals take a quicker way than long ones; both must give the nearest value.
TEST(NumberText, DecimalsRoundLikeTheLibraryReader) {
    RegionalScope english(RegionalSettings::english());
    for (const char* text :
         {"0.1", "25.5", "-0.3", "123456789.987654321", "9999999999999999999",
          "18446744073709551615", "0.000000000000000000000000001", "0.0000000000000000000000000001",
          "3.14159265358979323846264338", "1e-5", "7.", ".07", "-0"}) {
        long double expected = 0;
        const std::string_view digits(text);
        ASSERT_EQ(std::from_chars(digits.begin(), digits.end(), expected).ptr, digits.end());
        const long double read = StrToFloat(QString::fromLatin1(text));
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

TEST(NumberText, MyStrToFloatReadsEitherSeparator) {
    EXPECT_EQ(MyStrToFloat(u"12.5"), 12.5L);
    EXPECT_EQ(MyStrToFloat(u"12,5"), 12.5L);
    EXPECT_EQ(MyStrToFloat(u"abc"), -1);
    EXPECT_EQ(MyStrToFloat(u"1 2"), -1);
    RegionalScope english(RegionalSettings::english());
    EXPECT_EQ(MyStrToFloat(u"12,5"), 12.5L);
}

TEST(NumberText, SaveStrUsesAPoint) {
    EXPECT_EQ(FloatToSaveStr(12.5L), QStringLiteral("12.5"));
    EXPECT_EQ(FloatToSaveStr(3), QStringLiteral("3"));
    EXPECT_EQ(FloatToSaveStr(0), QStringLiteral("0"));
    EXPECT_EQ(FloatToSaveStr(0.00001L), QStringLiteral("1E-5"));
    EXPECT_EQ(BooleanToStrInt(true), QStringLiteral("1"));
    EXPECT_EQ(BooleanToStrInt(false), QStringLiteral("0"));
}

TEST(NumberText, DisplayPrice) {
    const std::pair<long double, const char*> cases[] = {
        {25, "25 Kč"},         {1234.5L, "1 234,50 Kč"},  {0, "0 Kč"},
        {-12.5L, "-12,50 Kč"}, {1234567, "1 234 567 Kč"}, {0.05L, "0,05 Kč"},
    };
    for (const auto& [price, expected] : cases)
        EXPECT_EQ(DisplayPrice(price), QString::fromUtf8(expected)) << expected;
    EXPECT_EQ(DisplayCounts(0.5L), QStringLiteral("0,5 ks"));
    RegionalScope english(RegionalSettings::english());
    EXPECT_EQ(DisplayPrice(1234.5L), QStringLiteral("$1,234.50"));
}

TEST(NumberText, RoundToEven) {
    EXPECT_EQ(RoundToEven(24.5L), 24);
    EXPECT_EQ(RoundToEven(25.5L), 26);
    EXPECT_EQ(RoundToEven(-0.5L), 0);
}

TEST(TextUtils, StringPad) {
    EXPECT_EQ(StringPad(u"7"_s, u"0"_s, 3, spLeft), u"007"_s);
    EXPECT_EQ(StringPad(u"7"_s, u"ab"_s, 3, spRight), u"7abab"_s);
    EXPECT_EQ(StringPad(u"1234"_s, u"0"_s, 3, spLeft), u"1234"_s);
    EXPECT_EQ(StringPad(u"x"_s, u"0"_s, 0, spLeft), u"x"_s);
}

TEST(TextUtils, StringDivide) {
    QStringList list{u"old"_s};
    StringDivide(u"a;b;"_s, u";"_s, list);
    EXPECT_EQ(list, (QStringList{u"a"_s, u"b"_s}));
    StringDivide(QString(), u";"_s, list);
    EXPECT_EQ(list, QStringList{QString()});
    StringDivide(u"a;;b"_s, u";"_s, list);
    EXPECT_EQ(list, (QStringList{u"a"_s, QString(), u"b"_s}));
}

TEST(TextUtils, RgbColour) {
    EXPECT_EQ(GetRGBStringAsColor(u"FF0000"_s), 0x0000FF);
    EXPECT_EQ(GetRGBStringAsColor(u"#E88A06"_s), 0x068AE8);
    EXPECT_THROW(GetRGBStringAsColor(u"zzz"_s), ConvertError);
    EXPECT_THROW(GetRGBStringAsColor(QString()), ConvertError);
}

TEST(TextUtils, StringToEncoding) {
    EXPECT_EQ(StringToEncoding(u"Stůl č. 5"_s, 20127), u"Stul c. 5"_s);
    EXPECT_EQ(StringToEncoding(u"Pivo €"_s, 1250), u"Pivo €"_s);
    EXPECT_EQ(StringToEncoding(u"Sushi 寿司"_s, 1250), u"Sushi ??"_s);
}

TEST(Version, CompareVersion) {
    EXPECT_TRUE(CompareVersion(u"1.2"_s, u"1.2.1"_s));
    EXPECT_FALSE(CompareVersion(u"1.2.0"_s, u"1.2"_s));
    EXPECT_FALSE(CompareVersion(u"1.10"_s, u"1.9"_s));
    EXPECT_FALSE(CompareVersion(u"1.2.3"_s, u"1.2.3"_s));
    EXPECT_TRUE(CompareVersion(u"1.x"_s, u"1.1"_s));
}

TEST(Version, BakedIntoTheBuild) {
    // The packages carry the same three-part version as the program.
    EXPECT_TRUE(QRegularExpression(u"^[0-9]+\\.[0-9]+\\.[0-9]+$"_s).match(GetVersion()).hasMatch())
        << GetVersion().toStdString();
    EXPECT_EQ(GetVersion(), FileVersionSimple());
    EXPECT_EQ(FileVersionSimple(u"/bin/sh"_s), QString());
}
