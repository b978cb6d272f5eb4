/*
 * Checks how TDataOrder fills itself from parsed JSON through Assign, which returns whether the
 * order is kept. Each key's conversion has three outcomes here: the value is read, the field
 * quietly keeps a fallback, or the whole order is rejected and reset. An order without a positive
 * id is also rejected, but its fields stay read. Items go into a list that Clone and
 * Assign(&source) share between copies until ClearData gives a copy a list of its own. Item
 * problems are logged rather than rejecting the order.
 */
#include "orders/DataOrder.h"

#include "OrdersTestSupport.h"
#include "TestSupport.h"
#include "core/DateTime.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Matches on the end of each line only, so whatever the log puts before a message does not affect
// the count.
int CountLines(const QStringList& lines, const QString& text) {
    int count = 0;
    for (const QString& line : lines)
        count += line.endsWith(text) ? 1 : 0;
    return count;
}

} // namespace

// A new order already holds an allocated, empty item list, so Items can be dereferenced without a
// null check.
TEST(DataOrder, FreshOrderIsNotACancellationAndHasNoItems) {
    TDataOrder order;
    EXPECT_EQ(order.TableName, u"orders"_s);
    EXPECT_EQ(order.StornoType.str(), u"NONE"_s);
    ASSERT_NE(order.Items, nullptr);
    EXPECT_TRUE(order.Items->empty());
}

// Values arrive in mixed forms: numbers as JSON numbers or as strings, flags as 1 or "1", a
// decimal with a comma as in "137,17", and times as "yyyy-MM-dd hh:mm:ss" text, which the checks
// below compare with EncodeDate plus EncodeTime.
TEST(DataOrder, ReadsEveryKey) {
    TDataOrder order;
    EXPECT_TRUE(order.Assign(ParseJson(
        uR"({"id":"101","desk_id":5,"id_closure":0,"tavernica_id":"7","number":12,)"
        uR"("desk_created_by":"3","created_by":4,"type":"TAKEAWAY","source":"bar",)"
        uR"("payment_method":"CREDIT_CARD","sync_type":"ONLINE","uuid":"a-b","user_name":"Jana",)"
        uR"("desk_name":"Stůl 5","items_count":"123456789","discount_type":"%","storno_type":"NONE",)"
        uR"("note":"pozn.","eet_message":"čeká","pkp":"P","bkp":"B","fik":"F","eet_enabled":1,)"
        uR"("synced":"1","eet_synced":"2025-03-07 09:05:02","datetime_local":"2025-03-07 09:05:00",)"
        uR"("tv_synced":"","take_data":"2025-03-07 09:00:00","closed":"2025-03-07 09:05:01",)"
        uR"("created_at":"2025-03-07 09:05:03","updated_at":"2025-03-07 09:05:04","total":"1234.5",)"
        uR"("discount":"10","real_discount":"137,17","storno_id":"0","items":[]})")));
    EXPECT_EQ(order.ID, 101);
    EXPECT_EQ(order.IDDesk, 5);
    EXPECT_EQ(order.IDClosure, 0);
    EXPECT_EQ(order.IDInTavernica, 7);
    EXPECT_EQ(order.Number, 12);
    EXPECT_EQ(order.DeskCreatedBy, 3);
    EXPECT_EQ(order.CreatedBy, 4);
    EXPECT_EQ(order.Typ.str(), u"TAKEAWAY"_s);
    EXPECT_EQ(order.Source.str(), u"bar"_s);
    EXPECT_EQ(order.PaymentMethod.str(), u"CREDIT_CARD"_s);
    EXPECT_EQ(order.SyncType.str(), u"ONLINE"_s);
    EXPECT_EQ(order.UUID.str(), u"a-b"_s);
    EXPECT_EQ(order.User_Name.str(), u"Jana"_s);
    EXPECT_EQ(order.Desk_Name.str(), u"Stůl 5"_s);
    EXPECT_TRUE(order.DeskName.isEmpty()); // never filled from the server
    // The nine-character items_count is kept only to its first eight characters.
    EXPECT_EQ(order.Items_Count.str(), u"12345678"_s);
    EXPECT_EQ(order.DiscountType.str(), u"%"_s);
    EXPECT_EQ(order.StornoType.str(), u"NONE"_s);
    EXPECT_EQ(order.Note, u"pozn."_s);
    EXPECT_EQ(order.EETMessage, u"čeká"_s);
    EXPECT_EQ(order.PKP + order.BKP + order.FIK, u"PBF"_s);
    EXPECT_TRUE(order.EETEnabled);
    EXPECT_TRUE(order.Synced);
    const TDateTime day = EncodeDate(2025, 3, 7);
    EXPECT_DOUBLE_EQ(order.EETSynced, day + EncodeTime(9, 5, 2));
    EXPECT_DOUBLE_EQ(order.DateTimeLocal, day + EncodeTime(9, 5, 0));
    // An empty time string gives 0 instead of rejecting the order.
    EXPECT_EQ(order.TVSynced, 0);
    EXPECT_DOUBLE_EQ(order.TakeDate, day + EncodeTime(9, 0, 0));
    EXPECT_DOUBLE_EQ(order.Closed, day + EncodeTime(9, 5, 1));
    EXPECT_DOUBLE_EQ(order.CreatedAt, day + EncodeTime(9, 5, 3));
    EXPECT_DOUBLE_EQ(order.UpdatedAt, day + EncodeTime(9, 5, 4));
    EXPECT_EQ(order.Total, 1234.5L);
    EXPECT_EQ(order.Discount, 10);
    EXPECT_EQ(order.RealDiscount, 137.17L);
    EXPECT_EQ(order.StornoId, 0);
    // IsProduction has no key in the input and keeps its default.
    EXPECT_FALSE(order.IsProduction);
}

TEST(DataOrder, ConversionsAcceptKeepOrReject) {
    struct Case {
        const char16_t* json;
        bool accepted;
        int number;
        Extended total;
        bool eetEnabled;
    };
    // Bad text in number or discount only leaves the field at 0, and a non-numeric total gives -1.
    // A null id_closure, a non-numeric tavernica_id, a closed time of "null" and a fractional
    // discount string each reject the whole order. The string "true" is not a true flag, while
    // true and 1 are.
    const Case cases[] = {
        {uR"({"id":1,"number":"A12"})", true, 0, 0, false},
        {uR"({"id":1,"number":"12"})", true, 12, 0, false},
        {uR"({"id":1,"number":12})", true, 12, 0, false},
        {uR"({"id":1,"total":"abc"})", true, 0, -1, false},
        {uR"({"id":1,"total":"12 5"})", true, 0, -1, false},
        {uR"({"id":1,"total":120.5})", true, 0, 120.5L, false},
        {uR"({"id":1,"total":"120,5"})", true, 0, 120.5L, false},
        {uR"({"id":1,"eet_enabled":"true"})", true, 0, 0, false},
        {uR"({"id":1,"eet_enabled":true})", true, 0, 0, true},
        {uR"({"id":1,"eet_enabled":1})", true, 0, 0, true},
        {uR"({"id":1,"id_closure":0})", true, 0, 0, false},
        {uR"({"id":1,"discount":"sleva"})", true, 0, 0, false},
        {uR"({"id":1,"number":5,"id_closure":null})", false, 0, 0, false},
        {uR"({"id":1,"number":5,"tavernica_id":"x"})", false, 0, 0, false},
        {uR"({"id":1,"number":5,"closed":"null"})", false, 0, 0, false},
        {uR"({"id":1,"number":5,"discount":"1.5"})", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.json).toStdString());
        TDataOrder order;
        EXPECT_EQ(order.Assign(ParseJson(c.json)), c.accepted);
        // Rejected rows carry "number":5 yet expect Number 0, so a rejection resets the fields
        // read so far, ID included.
        EXPECT_EQ(order.ID, c.accepted ? 1 : 0);
        EXPECT_EQ(order.Number, c.number);
        EXPECT_EQ(order.Total, c.total);
        EXPECT_EQ(order.EETEnabled, c.eetEnabled);
        // No row names storno_type, so it must stay NONE whatever else happens.
        EXPECT_EQ(order.StornoType.str(), u"NONE"_s);
    }
}

// Unlike a failed conversion, a missing or zero id leaves the other fields read: Number is still 7
// while Exists stays false.
TEST(DataOrder, WithoutIdReadsFieldsButIsDropped) {
    for (const char16_t* json : {uR"({"number":7})", uR"({"id":0,"number":7})"}) {
        TDataOrder order;
        EXPECT_FALSE(order.Assign(ParseJson(json)));
        EXPECT_FALSE(order.Exists);
        EXPECT_EQ(order.Number, 7);
    }
}

// The middle item with id "x" is dropped and the two good ones keep their order. The number key
// after items is still read, and the whole run writes exactly one log line.
TEST(DataOrder, BadItemsAreDroppedWithALogLine) {
    ScopedWorkDir dir;
    TDataOrder order;
    EXPECT_TRUE(order.Assign(
        ParseJson(uR"({"id":1,"items":[{"id":1,"product_id":3,"count":"1"},{"id":"x"},)"
                  uR"({"id":2,"product_id":4,"count":"2"}],"number":9})")));
    ASSERT_EQ(order.Items->size(), 2u);
    EXPECT_EQ(order.Items->at(0)->IDProduct, 3);
    EXPECT_EQ(order.Items->at(1)->IDProduct, 4);
    EXPECT_EQ(order.Number, 9);
    const QStringList lines = ReadLogLines();
    EXPECT_EQ(CountLines(lines, u"Chyba parsování response polozek objednávky"_s), 1);
    EXPECT_EQ(lines.size(), 1);
}

// An items value that is an object rather than an array logs one ERROR line for the exception,
// leaves the list empty and still reads the later number.
TEST(DataOrder, ItemsThatAreNotAListAreLoggedAndTheOrderGoesOn) {
    ScopedWorkDir dir;
    TDataOrder order;
    EXPECT_TRUE(order.Assign(ParseJson(uR"({"id":1,"items":{"id":1},"number":9})")));
    EXPECT_TRUE(order.Items->empty());
    EXPECT_EQ(order.Number, 9);
    const QStringList lines = ReadLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(u"] ERROR: EJSONException: "_s)) << lines[0].toStdString();
}

// The items are parsed, then created_at fails to convert, and the rejection clears the items
// again.
TEST(DataOrder, RejectedOrderLosesItsItems) {
    ScopedWorkDir dir;
    TDataOrder order;
    EXPECT_FALSE(order.Assign(
        ParseJson(uR"({"id":1,"items":[{"id":1,"product_id":3}],"created_at":"nikdy"})")));
    EXPECT_TRUE(order.Items->empty());
    EXPECT_EQ(order.StornoType.str(), u"NONE"_s);
}

// Clone copies the pointer to the item list, not the items: an item pushed through the source
// shows up in the copy. The weak_ptr shows the list lives until the last copy is gone.
TEST(DataOrder, CopiesShareTheItemListSafely) {
    ScopedWorkDir dir;
    std::weak_ptr<TOrderItems> list;
    {
        auto source = std::make_unique<TDataOrder>();
        source->Assign(ParseJson(uR"({"id":1,"number":3,"items":[{"id":1,"product_id":3}]})"));
        list = source->Items;
        std::unique_ptr<TData> clone = source->Clone();
        auto* copy = dynamic_cast<TDataOrder*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Number, 3);
        EXPECT_EQ(copy->Items, source->Items);

        auto item = std::make_unique<TBaseDataOrderItem>();
        item->IDProduct = 8;
        source->Items->push_back(std::move(item));
        ASSERT_EQ(copy->Items->size(), 2u);
        EXPECT_EQ(copy->Items->back()->IDProduct, 8);

        // The list outlives whichever copy goes first.
        source.reset();
        EXPECT_FALSE(list.expired());
        EXPECT_EQ(copy->Items->front()->IDProduct, 3);
    }
    // Both orders are destroyed at the end of the block, so nothing holds the list any more.
    EXPECT_TRUE(list.expired());
}

// ClearData on a copy gives it a fresh empty list rather than emptying the shared one, so the
// source keeps its single item.
TEST(DataOrder, ClearingACopyGivesItAnOwnList) {
    TDataOrder source;
    source.Items->push_back(std::make_unique<TBaseDataOrderItem>());
    TBaseDataOrder copy;
    copy.Assign(&source);
    copy.ClearData();
    EXPECT_TRUE(copy.Items->empty());
    EXPECT_EQ(source.Items->size(), 1u);
}
