/*
 * Checks that TDataStorno reads each key through Assign and that Clone reproduces every checked
 * field. It also checks how bad values either keep a fallback or reject the record.
 */
#include "orders/DataStorno.h"

#include "OrdersTestSupport.h"
#include "core/DateTime.h"

using namespace Qt::Literals::StringLiterals;

// "count":"1,5" reads as 1.5 through the comma decimal, price arrives as a string, and an empty
// closed time gives 0.
TEST(DataStorno, ReadsEveryKeyAndClones) {
    TDataStorno storno;
    EXPECT_TRUE(storno.Assign(ParseJson(
        uR"({"id":4,"id_user":"2","id_product":17,"id_closure":0,"name":"Guláš","count":"1,5",)"
        uR"("price":"139","to_warehouse":true,"closed":"","created_at":"2025-03-07 20:15:00"})")));
    const std::unique_ptr<TData> clone = storno.Clone();
    const auto* copy = dynamic_cast<const TDataStorno*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // The same checks run on the original and on the clone.
    for (const TDataStorno* record : {static_cast<const TDataStorno*>(&storno), copy}) {
        EXPECT_EQ(record->TableName, u"storno"_s);
        EXPECT_TRUE(record->Exists);
        EXPECT_EQ(record->ID, 4);
        EXPECT_EQ(record->IDUser, 2);
        EXPECT_EQ(record->IDProduct, 17);
        EXPECT_EQ(record->IDClosure, 0);
        EXPECT_EQ(record->Name.str(), u"Guláš"_s);
        EXPECT_EQ(record->Count, 1.5L);
        EXPECT_EQ(record->Price, 139);
        EXPECT_TRUE(record->ToWareHouse);
        EXPECT_EQ(record->Closed, 0);
        EXPECT_DOUBLE_EQ(record->CreatedAt, EncodeDate(2025, 3, 7) + EncodeTime(20, 15, 0));
    }
}

TEST(DataStorno, ConversionsAcceptKeepOrReject) {
    struct Case {
        const char16_t* json;
        bool accepted;
        bool toWareHouse;
        Extended count;
    };
    // A missing id rejects the record yet leaves its fields read (to_warehouse true, count 2). A
    // null id_user or created_at rejects and resets it, so to_warehouse reads false despite the 1.
    // The string "true" is not a true flag, and bad count text leaves 0.
    const Case cases[] = {
        {uR"({"id":4,"to_warehouse":"0"})", true, false, 0},
        {uR"({"id":4})", true, false, 0},
        {uR"({"id":4,"to_warehouse":"1"})", true, true, 0},
        {uR"({"id":4,"to_warehouse":"true"})", true, false, 0},
        {uR"({"id":4,"count":"hodně"})", true, false, 0},
        {uR"({"to_warehouse":1,"count":"2"})", false, true, 2},
        {uR"({"id":4,"to_warehouse":1,"id_user":null})", false, false, 0},
        {uR"({"id":4,"to_warehouse":1,"created_at":null})", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.json).toStdString());
        TDataStorno storno;
        EXPECT_EQ(storno.Assign(ParseJson(c.json)), c.accepted);
        EXPECT_EQ(storno.ToWareHouse, c.toWareHouse);
        EXPECT_EQ(storno.Count, c.count);
    }
}
