/*
 * Tests TDataStockCategory and TDataStockProduct reading from JSON, copying through CloneAs, and
 * failing reads that clear the record and write the operation and error logs. It also checks
 * GetEffectiveValue, which turns a weighed pack into a quantity from the empty-pack weight, the
 * full-pack weight and the pack volume.
 */
#include "RecordsTestSupport.h"
#include "records/DataStockCategory.h"
#include "records/DataStockProduct.h"

using namespace Qt::Literals::StringLiterals;

namespace {
using StockTest = RecordsTest;
} // namespace

TEST_F(StockTest, CategoryAcceptsAnyIdAndLogsFailures) {
    TDataStockCategory category;
    // A category without an id still counts as existing, with ID 0 and no table name.
    ASSERT_TRUE(category.Assign(Json(uR"({"name":"Lihoviny"})"_s)));
    EXPECT_TRUE(category.Exists);
    EXPECT_EQ(category.ID, 0);
    EXPECT_TRUE(category.TableName.isEmpty());
    EXPECT_EQ(CloneAs(category)->Name.str(), u"Lihoviny"_s);

    // An id that is not an integer fails the read, clears Name and Exists, and logs the conversion
    // message.
    EXPECT_FALSE(category.Assign(Json(uR"({"id":"x","name":"Pivo"})"_s)));
    EXPECT_FALSE(category.Exists);
    EXPECT_TRUE(category.Name.isEmpty());
    EXPECT_TRUE(LogHasLine(u"Při načtení dat kategorie z JSONu došlo k chybě: "
                           u"'x' is not a valid integer value"_s));
}

TEST_F(StockTest, ProductReadsItsKeys) {
    TDataStockProduct product;
    // category_id "x" reads as 0 without failing, unlike id. Numbers are accepted quoted or bare,
    // and "2,25" is read with a decimal comma.
    ASSERT_TRUE(product.Assign(
        Json(uR"({"id":4,"name":"Rum","unit":"l","category":"Lihoviny","category_id":"x",)"
             uR"("taking_recalc":"1","taking_pack_volume":700,"taking_empty_pack":"500",)"
             uR"("taking_full_pack":1200,"real_quantity":"2,25","tolerancy":3})"_s)));
    EXPECT_EQ(product.ID, 4);
    EXPECT_EQ(product.Units.str(), u"l"_s);
    EXPECT_EQ(product.CategoryID, 0);
    EXPECT_TRUE(product.TakingRecalcEnabled);
    EXPECT_EQ(product.TakingPackVolume, 700);
    EXPECT_EQ(product.TakingFullPackWeight, 1200);
    EXPECT_EQ(product.RealQuantity, 2.25L);
    EXPECT_EQ(product.Tolerancy, 3);
    const auto copy = CloneAs(product);
    EXPECT_EQ(copy->TakingEmptyPackWeight, 500);
    EXPECT_EQ(copy->Category.str(), u"Lihoviny"_s);

    TDataStockProduct noId;
    // Only "1" enables recalculation, so "2" leaves it off. A product without an id still exists.
    ASSERT_TRUE(noId.Assign(Json(uR"({"name":"Bez id","taking_recalc":"2"})"_s)));
    EXPECT_TRUE(noId.Exists);
    EXPECT_FALSE(noId.TakingRecalcEnabled);
}

TEST_F(StockTest, ProductFailuresClearAndLog) {
    // Each case is a value that cannot convert. tolerancy "1,5" fails, so tolerancy takes whole
    // numbers only. Every failure logs the record's JSON.
    for (const QString& text :
         {uR"({"name":"A","taking_recalc":"yes"})"_s, uR"({"name":"A","real_quantity":"abc"})"_s,
          uR"({"name":"A","tolerancy":"1,5"})"_s}) {
        TDataStockProduct product;
        EXPECT_FALSE(product.Assign(Json(text))) << text.toStdString();
        EXPECT_FALSE(product.Exists);
        EXPECT_TRUE(product.Name.isEmpty());
        EXPECT_TRUE(LogHasLine(u"Obsah JSONu: "_s + Json(text).toJson()));
    }
    EXPECT_TRUE(LogHasLine(u"] 'yes' is not a valid integer value"_s));
    EXPECT_TRUE(ReadLogFile(fDir.file(u"error.log"_s)).contains(u"'abc' is not a valid"_s));
}

TEST_F(StockTest, EffectiveValueFromWeight) {
    TDataStockProduct product;
    product.TakingEmptyPackWeight = 500;
    product.TakingFullPackWeight = 1200;
    product.TakingPackVolume = 700;
    // With recalculation off, the reading is returned unchanged.
    EXPECT_EQ(product.GetEffectiveValue(1.234L), 1.234L); // no conversion

    product.TakingRecalcEnabled = true;
    // Quantity is (reading × 1000 − empty) / (full − empty) × volume / 1000, rounded to
    // thousandths. For 0.85: (850 − 500) / 700 × 700 = 350, which gives 0.35. A reading of 0.3
    // gives −0.2, so light readings are not clamped. A reading of 0.8504 gives 350.4, which rounds
    // to 0.35.
    const std::pair<Extended, Extended> cases[] = {
        {0.85L, 0.35L}, {1.2L, 0.7L}, {0.5L, 0}, {0.3L, -0.2L}, {0.8504L, 0.35L},
    };
    for (const auto& [weight, quantity] : cases)
        EXPECT_NEAR(static_cast<double>(product.GetEffectiveValue(weight)),
                    static_cast<double>(quantity), 1e-12)
            << static_cast<double>(weight);

    // Half units round to even.
    product.TakingEmptyPackWeight = 0;
    // With a range of 2 and a volume of 1, the reading 0.001 gives 0.5 units, which rounds to 0.
    // The reading 0.003 gives 1.5 units, which rounds to 2, that is 0.002.
    product.TakingFullPackWeight = 2;
    product.TakingPackVolume = 1;
    EXPECT_EQ(product.GetEffectiveValue(0.001L), 0);
    EXPECT_EQ(product.GetEffectiveValue(0.003L), 0.002L);

    product.TakingFullPackWeight = 0; // no weight range: the reading as it is
    EXPECT_EQ(product.GetEffectiveValue(0.85L), 0.85L);
}
