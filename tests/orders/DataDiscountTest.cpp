/*
 * Tests TDataDiscount's reading from JSON, its text output in fixed key order, the time a new
 * discount carries, the percent test and Clone. The fixture fixes Clock at fNow so that times
 * taken at construction can be compared, and resets it afterwards.
 */
#include "orders/DataDiscount.h"

#include "OrdersTestSupport.h"
#include "core/Clock.h"
#include "core/DateTime.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class DataDiscount : public ::testing::Test {
protected:
    // With the clock fixed, a discount constructed in a test carries exactly fNow as its
    // UpdatedAt.
    void SetUp() override { Clock::SetFixed(fNow); }
    // Resetting keeps the fixed clock from reaching other tests.
    void TearDown() override { Clock::Reset(); }
    const TDateTime fNow = EncodeDate(2025, 3, 7) + EncodeTime(18, 30, 0);
};

} // namespace

TEST_F(DataDiscount, ZeroDiscountIsNotAccepted) {
    struct Case {
        const char16_t* json;
        bool accepted;
        int id;
        Extended productCount;
    };
    // A discount of 0 is refused but keeps id 3; an id can be missing; a non-numeric product_count
    // is ignored while "2,5" reads as 2.5; a null created_by, a dot decimal in real_discount or an
    // unreadable updated_at rejects the discount and leaves ID 0.
    const Case cases[] = {
        {uR"({"id":"3","discount_type":"%","discount":"10"})", true, 3, 0},
        {uR"({"discount":"10"})", true, 0, 0},
        {uR"({"id":"3","discount_type":"%","discount":"0"})", false, 3, 0},
        {uR"({"id":3,"discount":"10","product_count":"deset"})", true, 3, 0},
        {uR"({"id":3,"discount":"10","product_count":"2,5"})", true, 3, 2.5L},
        {uR"({"id":3,"discount":"10","created_by":null})", false, 0, 0},
        {uR"({"id":3,"discount":"10","real_discount":"1.5"})", false, 0, 0},
        {uR"({"id":3,"discount":"10","updated_at":"x"})", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.json).toStdString());
        TDataDiscount discount;
        EXPECT_EQ(discount.Assign(ParseJson(c.json)), c.accepted);
        EXPECT_EQ(discount.Exists, c.accepted);
        EXPECT_EQ(discount.ID, c.id);
        EXPECT_EQ(discount.ProductCount, c.productCount);
    }
}

TEST_F(DataDiscount, ReadsAndWritesEveryPairInOrder) {
    TDataDiscount discount;
    EXPECT_TRUE(discount.Assign(ParseJson(
        uR"({"id":3,"desk_id":"5","order_id":0,"product_id":0,"product_count":"1",)"
        uR"("discount_type":"$","discount":"50,5","real_discount":"50,5","created_by":"2",)"
        uR"("updated_at":"2025-03-07 12:00:00"})")));
    EXPECT_EQ(discount.TableName, u"discounts"_s);
    // Every value is written back as text, numbers included, in fixed key order and with the
    // decimal comma of the input "50,5".
    EXPECT_EQ(discount.ToJSON().toJson(),
              uR"({"id":"3","desk_id":"5","order_id":"0","product_id":"0","product_count":"1",)"
              uR"("discount_type":"$","discount":"50,5","real_discount":"50,5","created_by":"2",)"
              uR"("updated_at":"2025-03-07 12:00:00"})"_s);
}

TEST_F(DataDiscount, FreshDiscountCarriesItsCreationMoment) {
    TDataDiscount discount;
    EXPECT_EQ(discount.UpdatedAt, fNow);
    EXPECT_EQ(discount.ToJSON().find(u"updated_at")->text(), u"2025-03-07 18:30:00"_s);
    // A discount read without "updated_at" keeps the moment it was made.
    Clock::Advance(60);
    TDataDiscount read;
    read.Assign(ParseJson(uR"({"discount":"5"})"));
    EXPECT_EQ(read.ToJSON().find(u"updated_at")->text(), u"2025-03-07 18:31:00"_s);
}

TEST_F(DataDiscount, OnlyAPercentSignIsAPercent) {
    // Only the exact single "%" counts; a doubled sign, "$", empty text and a leading space do
    // not.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"%", true}, {u"%%", false}, {u"$", false}, {u"", false}, {u" %", false}};
    for (const auto& [type, percent] : cases) {
        TDataDiscount discount;
        discount.DiscountType = QString::fromUtf16(type);
        EXPECT_EQ(discount.IsPercent(), percent) << QString::fromUtf16(type).toStdString();
    }
}

TEST_F(DataDiscount, CloneCopiesEveryField) {
    TDataDiscount source;
    source.Assign(ParseJson(
        uR"({"id":3,"desk_id":5,"order_id":6,"product_id":7,"product_count":"2","discount_type":"%",)"
        uR"("discount":"10","real_discount":"12,5","created_by":2,"updated_at":"2025-03-01 12:00:00"})"));
    // The clock moves on an hour before cloning, so equal JSON shows that Clone copies the stored
    // updated_at instead of taking the clock's time.
    Clock::Advance(3600);
    const std::unique_ptr<TData> clone = source.Clone();
    const auto* copy = dynamic_cast<const TDataDiscount*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Exists);
    EXPECT_EQ(copy->ToJSON().toJson(), source.ToJSON().toJson());
}
