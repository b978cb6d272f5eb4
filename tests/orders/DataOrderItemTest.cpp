/*
 * Tests TDataOrderItem and its base TBaseDataOrderItem: reading and converting JSON keys,
 * half-portion flags and the product and button ids derived from them, counts of new items, the
 * two line comparisons, discounts and the final price, price rounding in Clone, copying, and
 * ToJSON output under both regional settings. ReadItem returns the item even when Assign refuses
 * it, so tests can check what a rejected read left behind. FillLine gives two items the same base
 * line, which a test then changes one field at a time.
 */
#include "orders/DataOrderItem.h"

#include "OrdersTestSupport.h"
#include "core/DateTime.h"
#include "orders/DataDesk.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The item is returned whether or not Assign accepted it; the result goes through accepted only
// when a pointer is given.
std::unique_ptr<TDataOrderItem> ReadItem(const char16_t* json, bool* accepted = nullptr) {
    auto item = std::make_unique<TDataOrderItem>();
    const bool read = item->Assign(ParseJson(json));
    if (accepted)
        *accepted = read;
    return item;
}

// A new line of product 17 with a percent discount.
void FillLine(TBaseDataOrderItem& item) {
    item.IDProduct = 17;
    item.Name = u"Pivo 12°"_s;
    item.Price = 45;
    item.Vat = 21;
    item.VatType = u"FULL"_s;
    item.Count = 2;
    item.DiscountType = u"%"_s;
    item.Discount = 10;
    item.Note = u"bez pěny"_s;
    item.IDGroup = 1;
    item.IDSubGroupX = 2;
}

} // namespace

TEST(DataOrderItem, ReadsEveryKey) {
    bool accepted = false;
    // A negative product_id is stored as given; decimals use a comma; is_takeaway as 1 and is_half
    // as true are both read as true.
    const std::unique_ptr<TDataOrderItem> read = ReadItem(
        uR"({"id":5,"desk_id":"2","order_id":3,"product_id":-17,"id_group":1,"id_sub_group":"2",)"
        uR"("name":"Řízek","price":"145,5","vat":21,"vat_type":"REDUCED","count":"1,5",)"
        uR"("closed_count":"0,5","in_stocks":"10","is_takeaway":1,"is_half":true,)"
        uR"("discount_type":"$","discount":"5","real_discount":"7,5","discount_created_by":"8",)"
        uR"("updated_at":"2025-03-07 09:05:01","_category_color":"FF0000","note":"bez pěny"})",
        &accepted);
    const TDataOrderItem& item = *read;
    EXPECT_TRUE(accepted);
    EXPECT_EQ(item.TableName, u"orders_items"_s);
    EXPECT_EQ(item.ID, 5);
    EXPECT_EQ(item.IDDesk, 2);
    EXPECT_EQ(item.IDOrder, 3);
    EXPECT_EQ(item.IDProduct, -17);
    EXPECT_EQ(item.IDGroup, 1);
    EXPECT_EQ(item.IDSubGroupX, 2);
    EXPECT_EQ(item.Name.str(), u"Řízek"_s);
    EXPECT_EQ(item.Price, 145.5L);
    EXPECT_EQ(item.Vat, 21);
    EXPECT_EQ(item.VatType.str(), u"REDUCED"_s);
    EXPECT_EQ(item.Count, 1.5L);
    EXPECT_EQ(item.ClosedCount, 0.5L);
    EXPECT_EQ(item.InStocks, 10);
    EXPECT_TRUE(item.IsTakeAway);
    EXPECT_TRUE(item.IsHalf);
    EXPECT_EQ(item.DiscountType.str(), u"$"_s);
    EXPECT_EQ(item.Discount, 5);
    EXPECT_EQ(item.RealDiscount, 7.5L);
    EXPECT_EQ(item.DiscountCreatedBy, 8);
    EXPECT_DOUBLE_EQ(item.UpdatedAt, EncodeDate(2025, 3, 7) + EncodeTime(9, 5, 1));
    EXPECT_EQ(item._CategoryColor.str(), u"FF0000"_s);
    EXPECT_EQ(item.Note.str(), u"bez pěny"_s);
}

TEST(DataOrderItem, ConversionsAcceptKeepOrReject) {
    struct Case {
        const char16_t* json;
        bool accepted;
        Extended count;
        Extended price;
        int discountCreatedBy;
    };
    // A null count is accepted beside a product_id but rejected alone; a non-numeric price or
    // author is ignored, while "12,5" is read; "12.5", a null closed_count, non-numeric in_stocks,
    // a fractional id_group or an unreadable updated_at rejects the item.
    const Case cases[] = {
        {uR"({"product_id":"5"})", true, 0, 0, 0},
        {uR"({"product_id":5,"count":null})", true, 0, 0, 0},
        {uR"({"count":"2"})", true, 2, 0, 0},
        {uR"({"count":null})", false, 0, 0, 0},
        {uR"({"product_id":5,"price":"abc","discount_created_by":"x"})", true, 0, 0, 0},
        {uR"({"product_id":5,"price":"12,5","discount_created_by":9})", true, 0, 12.5L, 9},
        {uR"({"product_id":5,"price":"12.5"})", false, 0, 0, 0}, // passes the test, not regional
        {uR"({"product_id":5,"closed_count":null})", false, 0, 0, 0},
        {uR"({"product_id":5,"in_stocks":"deset"})", false, 0, 0, 0},
        {uR"({"product_id":5,"id_group":"1,5"})", false, 0, 0, 0},
        {uR"({"product_id":5,"updated_at":"včera"})", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.json).toStdString());
        bool accepted = false;
        const std::unique_ptr<TDataOrderItem> read = ReadItem(c.json, &accepted);
        const TDataOrderItem& item = *read;
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(item.Exists, c.accepted);
        EXPECT_EQ(item.ID, 0);
        EXPECT_EQ(item.Count, c.count);
        EXPECT_EQ(item.Price, c.price);
        EXPECT_EQ(item.DiscountCreatedBy, c.discountCreatedBy);
        // A rejected item is expected to keep IDProduct 0 even though product_id 5 was given.
        if (!c.accepted) {
            EXPECT_EQ(item.IDProduct, 0);
        }
    }
}

TEST(DataOrderItem, HalfPortionFlags) {
    // Only "1", true and 1 mark a half portion; the text "true" and "0" do not.
    const std::pair<const char16_t*, bool> cases[] = {
        {uR"({"product_id":1,"is_half":"1"})", true},
        {uR"({"product_id":1,"is_half":true})", true},
        {uR"({"product_id":1,"is_half":1})", true},
        {uR"({"product_id":1,"is_half":"true"})", false},
        {uR"({"product_id":1,"is_half":"0"})", false},
    };
    for (const auto& [json, half] : cases)
        EXPECT_EQ(ReadItem(json)->IsHalf, half) << QString::fromUtf16(json).toStdString();
}

TEST(DataOrderItem, ProductAndButtonIdentity) {
    struct Case {
        int idProduct;
        bool half;
        int productID;
        int button;
    };
    // GetProductID is the absolute id; the button id is negative when the item is half or its id
    // is already negative, e.g. 17 as a half gives product 17 and button -17, while 0 stays 0.
    const Case cases[] = {
        {17, true, 17, -17}, {-17, false, 17, -17}, {-17, true, 17, -17},
        {17, false, 17, 17}, {0, true, 0, 0},
    };
    for (const Case& c : cases) {
        TDataOrderItem item;
        item.IDProduct = c.idProduct;
        item.IsHalf = c.half;
        EXPECT_EQ(item.GetProductID(), c.productID) << c.idProduct << c.half;
        EXPECT_EQ(item.GetButtonIdentificator(), c.button) << c.idProduct << c.half;
    }
}

TEST(DataOrderItem, NewCounts) {
    struct Case {
        Extended count, closed, countNew;
        bool isNew;
    };
    // CountNew is Count − ClosedCount, e.g. 3 − 1 = 2; IsNew holds only with a positive count and
    // nothing closed, so 0, -1 and a part-closed line are not new.
    const Case cases[] = {{3, 0, 3, true}, {3, 1, 2, false}, {0, 0, 0, false}, {-1, 0, -1, false}};
    for (const Case& c : cases) {
        TDataOrderItem item;
        item.Count = c.count;
        item.ClosedCount = c.closed;
        EXPECT_EQ(item.CountNew(), c.countNew);
        EXPECT_EQ(item.IsNew(), c.isNew);
    }
}

TEST(DataOrderItem, LineIdentity) {
    using Change = void (*)(TBaseDataOrderItem&);
    struct Case {
        const char* what;
        Change change;
        bool same;
        bool exactlySame;
    };
    // IsSame ignores note, group, course, closed count and count, but not half, name case, price
    // down to 0.01, VAT, VAT type or the discount; IsExactlySame also compares group, course and
    // closed count, yet ignores note and count.
    const Case cases[] = {
        {"nothing", [](TBaseDataOrderItem&) {}, true, true},
        {"note", [](TBaseDataOrderItem& i) { i.Note = u"s pěnou"_s; }, false, true},
        {"half", [](TBaseDataOrderItem& i) { i.IsHalf = true; }, false, false},
        {"name case", [](TBaseDataOrderItem& i) { i.Name = u"pivo 12°"_s; }, false, false},
        {"price", [](TBaseDataOrderItem& i) { i.Price = 45.01L; }, false, false},
        {"vat", [](TBaseDataOrderItem& i) { i.Vat = 15; }, false, false},
        {"vat type", [](TBaseDataOrderItem& i) { i.VatType = u"REDUCED"_s; }, false, false},
        {"discount type", [](TBaseDataOrderItem& i) { i.DiscountType = u"$"_s; }, false, false},
        {"discount", [](TBaseDataOrderItem& i) { i.Discount = 5; }, false, false},
        {"group", [](TBaseDataOrderItem& i) { i.IDGroup = 3; }, true, false},
        {"course", [](TBaseDataOrderItem& i) { i.IDSubGroupX = 0; }, true, false},
        {"closed", [](TBaseDataOrderItem& i) { i.ClosedCount = 1; }, true, false},
        {"count", [](TBaseDataOrderItem& i) { i.Count = 5; }, true, true},
    };
    for (const Case& c : cases) {
        TDataOrderItem a, b;
        FillLine(a);
        FillLine(b);
        c.change(b);
        EXPECT_EQ(a.IsSame(b), c.same) << c.what;
        // Both directions are checked, so IsSame must give the same answer whichever line it is
        // called on.
        EXPECT_EQ(b.IsSame(a), c.same) << c.what;
        EXPECT_EQ(a.IsExactlySame(b), c.exactlySame) << c.what;
    }
}

TEST(DataOrderItem, DiscountsAndFinalPrice) {
    struct Case {
        const char16_t* type;
        Extended discount;
        Extended real;
        const char16_t* info;
    };
    // Count 3 × price 40 is 120: 10% gives 12, 12.5% gives 15, 5 per item gives 15, 2.5 per item
    // gives 7.5, and any other type gives 0 with no text; whole amounts print without decimals ("5
    // Kč"), fractional ones with two ("2,50 Kč").
    const Case cases[] = {
        {u"%", 10, 12, u" - 10%"}, {u"%", 12.5L, 15, u" - 12,5%"},
        {u"$", 5, 15, u" - 5 Kč"}, {u"$", 2.5L, 7.5L, u" - 2,50 Kč"},
        {u"x", 10, 0, u""},        {u"", 10, 0, u""},
    };
    for (const Case& c : cases) {
        TDataOrderItem item;
        item.Count = 3;
        item.Price = 40;
        item.DiscountType = QString::fromUtf16(c.type);
        item.Discount = c.discount;
        EXPECT_NEAR(static_cast<double>(item.GetRealDiscount()), static_cast<double>(c.real), 1e-9);
        EXPECT_EQ(item.GetDiscountInfo(), QString::fromUtf16(c.info));
    }
    TDataOrderItem item;
    item.Count = 3;
    item.Price = 40;
    item.DiscountType = u"%"_s;
    item.Discount = 50;
    item.RealDiscount = 12; // the stored discount, not the computed one
    // 120 − 12 = 108, using the stored RealDiscount of 12 instead of the 60 that 50% would give.
    EXPECT_EQ(item.GetFinalPrice(), 108);
}

TEST(DataOrderItem, CopiesRoundThePriceToEven) {
    // Clone rounds half to even: 24.5 → 24, 25.5 → 26, and -2.5 → -2.
    const std::pair<Extended, Extended> prices[] = {
        {24.5L, 24}, {25.5L, 26}, {24.4L, 24}, {-2.5L, -2}, {45, 45}};
    for (const auto& [price, rounded] : prices) {
        TDataOrderItem item;
        FillLine(item);
        item.Price = price;
        const std::unique_ptr<TData> clone = item.Clone();
        const auto* copy = dynamic_cast<const TDataOrderItem*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Price, rounded) << static_cast<double>(price);
    }
}

TEST(DataOrderItem, CloneCopiesEveryField) {
    const std::unique_ptr<TDataOrderItem> item = ReadItem(
        uR"({"id":5,"desk_id":2,"order_id":3,"product_id":17,"id_group":1,"id_sub_group":2,)"
        uR"("name":"Řízek","price":"145","vat":21,"vat_type":"REDUCED","count":"1,5",)"
        uR"("closed_count":"0,5","in_stocks":"10","is_takeaway":1,"is_half":true,)"
        uR"("discount_type":"$","discount":"5","real_discount":"7,5","discount_created_by":"8",)"
        uR"("updated_at":"2025-03-07 09:05:01","_category_color":"FF0000","note":"bez cibule"})");
    TDataOrderItem source;
    // The source takes the read item's fields, then Printed is set, which the JSON comparison
    // alone would not show was cloned.
    source.Assign(item.get());
    source.Printed = true;
    const std::unique_ptr<TData> clone = source.Clone();
    const auto& copy = dynamic_cast<const TBaseDataOrderItem&>(*clone);
    EXPECT_EQ(copy.ToJSON().toJson(), item->ToJSON().toJson());
    EXPECT_TRUE(copy.Exists);
    EXPECT_TRUE(copy.Printed);
    EXPECT_EQ(copy.Note.str(), u"bez cibule"_s);

    TDataDesk desk;
    desk.ID = 4;
    TDataOrderItem other;
    FillLine(other);
    // Assigning from a desk takes only its ID; the item's own Name stays.
    other.Assign(&desk);
    EXPECT_EQ(other.ID, 4);
    EXPECT_EQ(other.Name.str(), u"Pivo 12°"_s);
}

TEST(DataOrderItem, WritesEveryPairAsTextInOrder) {
    // A default item writes every key as text, numbers as "0", and a default UpdatedAt as the date
    // that TDateTime zero encodes.
    EXPECT_EQ(TDataOrderItem().ToJSON().toJson(),
              uR"({"id":"0","desk_id":"0","order_id":"0","product_id":"0","id_group":"0",)"
              uR"("id_sub_group":"0","name":"","price":"0","vat":"0","vat_type":"","count":"0",)"
              uR"("closed_count":"0","in_stocks":"0","is_takeaway":"0","is_half":"0",)"
              uR"("discount_type":"","discount":"0","real_discount":"0","discount_crated_by":"0",)"
              uR"("updated_at":"1899-12-30 00:00:00","_category_color":"","note":""})"_s);

    TDataOrderItem item;
    FillLine(item);
    item.ID = 9;
    item.Price = 45.5L;
    item.ClosedCount = 0.125L;
    item.IsHalf = true;
    item.DiscountCreatedBy = 3;
    item.UpdatedAt = EncodeDate(2025, 3, 7) + EncodeTime(9, 5, 1);
    const QString expected =
        uR"({"id":"9","desk_id":"0","order_id":"0","product_id":"17","id_group":"1",)"
        uR"("id_sub_group":"2","name":"Pivo 12°","price":"45%1","vat":"21","vat_type":"FULL",)"
        uR"("count":"2","closed_count":"0%2","in_stocks":"0","is_takeaway":"0","is_half":"1",)"
        uR"("discount_type":"%","discount":"10","real_discount":"0","discount_crated_by":"3",)"
        uR"("updated_at":"2025-03-07 09:05:01","_category_color":"","note":"bez pěny"})"_s;
    // %1 and %2 are the fractional parts of price and closed count, written with a decimal comma
    // under the default regional settings.
    EXPECT_EQ(item.ToJSON().toJson(), expected.arg(u",5"_s, u",125"_s));
    {
        // Inside this block, English settings write a decimal point instead; the scope ends with
        // the block.
        RegionalScope english(RegionalSettings::english());
        EXPECT_EQ(item.ToJSON().toJson(), expected.arg(u".5"_s, u".125"_s));
    }

    // What it writes, it reads back, the discount's author too under the key spelled as the
    // server reads it (a corrective table is made from an order's lines this way).
    TDataOrderItem back;
    // Reading the written JSON back must give the same author 3 and the same JSON, so the output
    // is accepted by Assign.
    EXPECT_TRUE(back.Assign(item.ToJSON()));
    EXPECT_EQ(back.DiscountCreatedBy, 3);
    EXPECT_EQ(back.ToJSON().toJson(), item.ToJSON().toJson());
}
