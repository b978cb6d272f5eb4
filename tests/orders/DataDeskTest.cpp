/*
 * Tests TDataDesk: reading every key through Assign(ParseJson(...)), which values each field
 * accepts, ignores or rejects, the capacity of Name, and copying through Clone and through Assign
 * from another record. Assign's result and Exists are expected to agree, and an id of 0 makes a
 * desk not exist even when other fields were read.
 */
#include "orders/DataDesk.h"

#include "OrdersTestSupport.h"
#include "core/DateTime.h"
#include "orders/DataOrder.h"

using namespace Qt::Literals::StringLiterals;

TEST(DataDesk, ReadsEveryKey) {
    TDataDesk desk;
    // The id arrives as a number and order_id and created_by as text; an empty "closed" reads as
    // 0, and the unknown key "extra" is ignored.
    EXPECT_TRUE(desk.Assign(ParseJson(
        uR"({"id":12,"order_id":"40","name":"Stůl 5","note":"u okna ✓","type":"table",)"
        uR"("startup":true,"closed":"","created_by":"3","created_at":"2025-03-07 09:05:01",)"
        uR"("updated_at":"2025-03-07 10:00:00","sum_price":350,"extra":[1]})")));
    EXPECT_EQ(desk.TableName, u"desks"_s);
    EXPECT_EQ(desk.ID, 12);
    EXPECT_EQ(desk.IDOrder, 40);
    EXPECT_EQ(desk.Name.str(), u"Stůl 5"_s);
    EXPECT_EQ(desk.Note, u"u okna ✓"_s); // wide text keeps what the code page cannot
    EXPECT_EQ(desk.DeskType, u"table"_s);
    EXPECT_TRUE(desk.Startup);
    EXPECT_EQ(desk.Closed, 0);
    EXPECT_EQ(desk.CreatedBy, 3);
    // Date keys are read as "year-month-day hour:minute:second" into TDateTime, the sum of
    // EncodeDate and EncodeTime.
    EXPECT_DOUBLE_EQ(desk.CreatedAt, EncodeDate(2025, 3, 7) + EncodeTime(9, 5, 1));
    EXPECT_DOUBLE_EQ(desk.UpdatedAt, EncodeDate(2025, 3, 7) + EncodeTime(10, 0, 0));
    EXPECT_EQ(desk._SumPrice, 350);
}

TEST(DataDesk, ConversionsAcceptOrRejectTheDesk) {
    struct Case {
        const char16_t* json;
        bool accepted;
        int sumPrice;
        bool startup;
    };
    // Numeric text is accepted for id and sum_price; "true" and 1 leave Startup false without
    // rejecting the desk; a fractional sum_price, a null closed or order_id, an empty created_by,
    // or a list instead of an object rejects it.
    const Case cases[] = {
        {uR"({"id":"12","sum_price":350})", true, 350, false},
        {uR"({"id":12,"sum_price":"350"})", true, 350, false},
        {uR"({"id":12,"startup":"true"})", true, 0, false},
        {uR"({"id":12,"startup":1})", true, 0, false},
        {uR"({"id":12,"startup":true,"startup":false})", true, 0, false},
        {uR"({"id":12,"startup":true,"sum_price":99.5})", false, 0, false},
        {uR"({"id":12,"startup":true,"closed":null})", false, 0, false},
        {uR"({"id":12,"startup":true,"created_by":""})", false, 0, false},
        {uR"({"id":12,"startup":true,"order_id":null})", false, 0, false},
        {uR"(["id",12])", false, 0, false},
    };
    // A fresh desk per case; a rejected desk is expected to keep ID 0, _SumPrice 0 and Startup
    // false even where the JSON held true.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.json).toStdString());
        TDataDesk desk;
        EXPECT_EQ(desk.Assign(ParseJson(c.json)), c.accepted);
        EXPECT_EQ(desk.Exists, c.accepted);
        EXPECT_EQ(desk.ID, c.accepted ? 12 : 0);
        EXPECT_EQ(desk._SumPrice, c.sumPrice);
        EXPECT_EQ(desk.Startup, c.startup);
    }
}

TEST(DataDesk, WithoutIdKeepsFieldsButDoesNotExist) {
    TDataDesk desk;
    // An id of 0 means no desk exists, yet the name is still read.
    EXPECT_FALSE(desk.Assign(ParseJson(uR"({"id":0,"name":"Terasa"})")));
    EXPECT_FALSE(desk.Exists);
    EXPECT_EQ(desk.Name.str(), u"Terasa"_s);
}

TEST(DataDesk, NameIsCutToItsCapacity) {
    // 300 characters are cut to the first 255.
    const QString name = QString(u'ř').repeated(300);
    TDataDesk desk;
    desk.Assign(ParseJson(QString(uR"({"id":1,"name":")"_s + name + u"\"}"_s)));
    EXPECT_EQ(desk.Name.str(), name.left(255));
}

TEST(DataDesk, AssignCopiesOnlyFromDesks) {
    TDataDesk source;
    source.Assign(ParseJson(uR"({"id":7,"order_id":2,"name":"Bar","note":"n","type":"bar",)"
                            uR"("startup":true,"closed":"2025-01-02 03:04:05","created_by":4,)"
                            uR"("created_at":"2025-01-01 00:00:00","sum_price":120})"));
    // Clone returns a TData, so it is cast back to check every field that was read.
    const std::unique_ptr<TData> clone = source.Clone();
    const auto* copy = dynamic_cast<const TDataDesk*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ID, 7);
    EXPECT_TRUE(copy->Exists);
    EXPECT_EQ(copy->IDOrder, 2);
    EXPECT_EQ(copy->Name.str(), u"Bar"_s);
    EXPECT_EQ(copy->Note, u"n"_s);
    EXPECT_EQ(copy->DeskType, u"bar"_s);
    EXPECT_TRUE(copy->Startup);
    EXPECT_EQ(copy->Closed, source.Closed);
    EXPECT_EQ(copy->CreatedBy, 4);
    EXPECT_EQ(copy->CreatedAt, source.CreatedAt);
    EXPECT_EQ(copy->_SumPrice, 120);

    TDataOrder order;
    order.ID = 99;
    order.Exists = true;
    TDataDesk desk;
    desk.Name = u"Stůl"_s;
    desk._SumPrice = 5;
    // Assigning from an order takes only its ID and Exists; the desk's own Name and _SumPrice
    // stay.
    desk.Assign(&order);
    EXPECT_EQ(desk.ID, 99);
    EXPECT_TRUE(desk.Exists);
    EXPECT_EQ(desk.Name.str(), u"Stůl"_s);
    EXPECT_EQ(desk._SumPrice, 5);
}
