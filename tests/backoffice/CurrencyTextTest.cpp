/*
 * Checks that ConvertCurrencyStringToDouble reads amounts as shown, with space-grouped thousands
 * and a currency suffix in any case. It also checks that it uses the regional decimal separator
 * and throws ConvertError on text it cannot read.
 */
#include "backoffice/closing/CurrencyText.h"

#include "core/Errors.h"
#include "core/Regional.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(CurrencyText, ShownAmountsReadBackAsNumbers) {
    struct Case {
        QString text;
        Extended value;
    };
    for (const Case& c :
         {Case{u"12 345,50 Kč"_s, 12345.5L}, Case{u"0 Kč"_s, 0}, Case{u"1 000 000 KČ"_s, 1000000},
          Case{u"-59 kč"_s, -59}, Case{u"42,25"_s, 42.25L}})
        EXPECT_EQ(c.value, ConvertCurrencyStringToDouble(c.text)) << c.text.toStdString();
}

TEST(CurrencyText, TheDecimalSeparatorIsTheSystemsAndUnknownSumsAreRefused) {
    // The regional settings are global, so the Czech ones are kept and set back after the English
    // run.
    const RegionalSettings czech = Regional();
    SetRegional(RegionalSettings::english());
    EXPECT_EQ(12345.5L, ConvertCurrencyStringToDouble(u"12 345.50 Kč"_s));
    SetRegional(czech);
    for (const QString& text : {u"??"_s, u" Kč"_s, u"12,5,0 Kč"_s})
        EXPECT_THROW(ConvertCurrencyStringToDouble(text), ConvertError) << text.toStdString();
}
