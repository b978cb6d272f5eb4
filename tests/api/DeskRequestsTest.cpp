/*
 * Tests that the desk requests build the expected JSON bodies and read the server's answers. Each
 * test queues canned answers with Answer, runs one or more Execute calls, then checks the parsed
 * Response and the recorded request bodies through Request and Keys. The fixture sets the current
 * user's ID to 7 before each test and clears the user afterwards, so a user_id taken from the
 * current user is expected to read "7". Item builds the order lines that are sent as a desk's
 * content when it is closed.
 */
#include "ApiTestSupport.h"
#include "api/ClientRequestDeskItems.h"
#include "api/ClientRequestDesks.h"
#include "records/DataUser.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class DeskRequests : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // Set after the base setup has run; every test below expects 7 wherever the current user's
        // ID is sent.
        GetUser().ID = 7;
    }
    void TearDown() override {
        // Undoes the user change made in SetUp before the base teardown runs.
        GetUser().ClearData();
        ApiTest::TearDown();
    }
};

// Builds one heap-owned order line. TDeskContent later holds only the pointer from get(), so the
// caller must keep the unique_ptr alive while the request runs. Price is 45 for every line.
std::unique_ptr<TDataOrderItem> Item(int product, const QString& name, Extended count) {
    auto item = std::make_unique<TDataOrderItem>();
    item->IDProduct = product;
    item->Name = name;
    item->Count = count;
    item->Price = 45;
    return item;
}

} // namespace

// ExecuteData with only a desk ID still sends the items and discounts keys as empty arrays, plus
// user_id. Unlike ExecuteClose, it sends no note key.
TEST_F(DeskRequests, DeskByIdOnAFreshRequestSendsNoContent) {
    Answer({uR"({"status":true,"desk":{"id":"4","name":"Stůl 4"}})"_s});
    TClientRequestDesks request;
    ASSERT_TRUE(request.ExecuteData(4));
    ASSERT_TRUE(request.Response.Desk);
    EXPECT_TRUE(request.Response.Desk->Exists);
    EXPECT_EQ(request.Response.Desk->Name.str(), u"Stůl 4"_s);
    const JsonValue sent = Request();
    EXPECT_EQ(Keys(sent),
              kStandardEnvelope + QStringList({u"id"_s, u"items"_s, u"discounts"_s, u"user_id"_s}));
    EXPECT_EQ(sent.find(u"items")->toJson(), u"[]"_s);
    EXPECT_EQ(sent.find(u"discounts")->toJson(), u"[]"_s);
    EXPECT_EQ(sent.find(u"user_id")->text(), u"7"_s);
}

TEST_F(DeskRequests, CloseDeskSendsTheWholeContent) {
    // The desk id "x" is not a number, and that is what makes the returned desk fail to read
    // below.
    Answer({uR"({"status":true,"desk":{"id":"x"}})"_s});
    // The count 1.5 must go out with a decimal comma as "1,5", and the quotes in the name must
    // survive JSON escaping.
    auto a = Item(1, u"Pivo \"12\""_s, 1.5L);
    auto b = Item(2, u"Guláš"_s, 1);
    b->Note = u"bez cibule"_s;
    auto c = Item(3, u"Chléb"_s, 2);
    TDataDiscount discount;
    discount.DiscountType = u"%"_s;
    discount.Discount = 10;
    // The lines and the discount are passed as pointers, so a, b, c and discount must outlive the
    // request. The empty QString is the desk note, which is still sent as an empty note key.
    const TDeskContent content{{a.get(), b.get(), c.get()}, {&discount}, QString()};

    TClientRequestDesks request;
    ASSERT_TRUE(request.ExecuteClose(4, content));
    // A desk that fails to read still comes back, as not existing.
    ASSERT_TRUE(request.Response.Desk);
    EXPECT_FALSE(request.Response.Desk->Exists);

    const JsonValue sent = Request();
    EXPECT_EQ(Keys(sent), kStandardEnvelope + QStringList({u"id"_s, u"items"_s, u"discounts"_s,
                                                           u"note"_s, u"user_id"_s}));
    EXPECT_EQ(sent.find(u"method")->text(), u"CloseDesk"_s);
    const auto& items = sent.find(u"items")->elements();
    ASSERT_EQ(items.size(), 3u);
    // The test compares against the line's own ToJSON so it follows any change in how a line
    // serialises, then pins two fields by value.
    EXPECT_EQ(items[0].toJson(), a->ToJSON().toJson());
    EXPECT_EQ(items[0].find(u"count")->text(), u"1,5"_s);
    EXPECT_EQ(items[0].find(u"name")->text(), u"Pivo \"12\""_s);
    // The line's note goes with it, or the server cannot give it back at the next reload.
    EXPECT_EQ(items[1].find(u"note")->text(), u"bez cibule"_s);
    ASSERT_EQ(sent.find(u"discounts")->elements().size(), 1u);
    EXPECT_EQ(sent.find(u"discounts")->elements()[0].toJson(), discount.ToJSON().toJson());
    EXPECT_EQ(sent.find(u"note")->text(), QString());
}

TEST_F(DeskRequests, CreateStartupAndTheListOfDesks) {
    // Answers in order: a created desk, a list with one unreadable id "zz", an empty list, a
    // startup answer without desks, a list whose status is a string, and desks given as an object
    // instead of an array.
    Answer({uR"({"status":true,"desk":{"id":"9","name":"Bar"}})"_s,
            uR"({"status":true,"desks":[{"id":"1"},{"id":"zz"},{"id":"2"}]})"_s,
            uR"({"status":true,"desks":[]})"_s, uR"({"status":true})"_s,
            uR"({"status":"true","desks":[{"id":"1"}]})"_s, uR"({"status":true,"desks":{}})"_s});
    TClientRequestDesks request;
    ASSERT_TRUE(request.ExecuteCreate(u"Bar"_s, 7));
    EXPECT_EQ(request.Response.Desk->ID, 9);
    ASSERT_TRUE(request.ExecuteList());
    ASSERT_TRUE(request.Response.Desks);
    // Three entries minus the one whose id "zz" is not a number gives 2.
    EXPECT_EQ(request.Response.Desks->size(), 2u);
    EXPECT_FALSE(request.Response.Desk); // results of the call before are gone
    ASSERT_TRUE(request.ExecuteList());
    EXPECT_EQ(request.Response.Desks->size(), 0u);
    ASSERT_TRUE(request.ExecuteStartup());
    // The startup answer has no desks key, so Desks stays unset after this call.
    EXPECT_FALSE(request.Response.Desks);
    // The call itself still returns true with the string status; only Response.Status shows the
    // failure.
    ASSERT_TRUE(request.ExecuteList());
    EXPECT_FALSE(request.Response.Status); // a string status is not enough here
    // Desks given as an object rather than an array makes the call fail, with an error message
    // that starts with a fixed prefix.
    EXPECT_FALSE(request.ExecuteList());
    EXPECT_TRUE(request.Response.ErrorMessage.startsWith(u"Unknown error Očekáváno pole JSON"));

    // Request(n) is the body of the nth call, counted from 0: 0 is the create, 1 the first list
    // and 3 the startup.
    const JsonValue create = Request(0);
    EXPECT_EQ(Keys(create), kStandardEnvelope + QStringList({u"name"_s, u"created_by"_s}));
    EXPECT_EQ(create.find(u"created_by")->text(), u"7"_s);
    // A plain list call carries only the standard envelope and no extra keys.
    EXPECT_EQ(Keys(Request(1)), kStandardEnvelope);
    // A startup call is told apart by startup "1" and the DeskStartup method.
    EXPECT_EQ(Request(3).find(u"startup")->text(), u"1"_s);
    EXPECT_EQ(Request(3).find(u"method")->text(), u"DeskStartup"_s);
}

TEST_F(DeskRequests, TheItemsOfADesk) {
    // First answer: status is the string "true"; item 1 is full while item 2 has a null
    // closed_count and no product; discount 3 is full while discount 4 has a zero discount and no
    // type. Second answer: an empty item list with nothing else.
    Answer(
        {uR"({"status":"true","items":[{"id":"1","product_id":"5","count":"2","closed_count":"2",)"
         uR"("note":"dobře propečený"},)"
         uR"({"id":"2","closed_count":null}],"discounts":[{"id":"3","discount_type":"%","discount":"10"},)"
         uR"({"id":"4","discount":"0"}],"note":"bez cibule"})"_s,
         uR"({"status":true,"items":[]})"_s});
    TClientRequestDeskItems request;
    // Here a string "true" status is accepted, unlike in the desk list above, where it left Status
    // false.
    ASSERT_TRUE(request.ExecuteList(12));
    ASSERT_TRUE(request.Response.OrderItems);
    // Of the two items and the two discounts sent, one of each is kept.
    ASSERT_EQ(request.Response.OrderItems->size(), 1u);
    EXPECT_EQ(request.Response.OrderItems->front()->Note.str(), u"dobře propečený"_s);
    ASSERT_TRUE(request.Response.Discounts);
    EXPECT_EQ(request.Response.Discounts->size(), 1u);
    EXPECT_EQ(request.Response.Note, u"bez cibule"_s);
    // The second answer has neither a note nor discounts, so both go back to empty or unset. The
    // reused object keeps nothing from the first call.
    ASSERT_TRUE(request.ExecuteList(12));
    EXPECT_EQ(request.Response.Note, QString());
    EXPECT_FALSE(request.Response.Discounts);

    const JsonValue sent = Request(0);
    EXPECT_EQ(Keys(sent), kStandardEnvelope + QStringList({u"desk_id"_s}));
    EXPECT_EQ(sent.find(u"desk_id")->text(), u"12"_s);
    // The preparation message is logged once per ExecuteList, so twice here. The message with
    // count 1 appears only once, because the second call loads no items.
    EXPECT_EQ(LogCount(u"Příprava volání stažení seznamu produktů na stole ID 12"_s), 2);
    EXPECT_EQ(LogCount(u"Bylo načteno 1 položek"_s), 1);
}

TEST_F(DeskRequests, CancellingPartOfAnItem) {
    // The second answer's count "hodně" is not a number, so RealCount comes back as 0 and the call
    // does not fail.
    Answer({uR"({"status":true,"count":"1,5"})"_s, uR"({"status":true,"count":"hodně"})"_s});
    TClientRequestDeskItems request;
    // The arguments go out as desk_id 12, order_item_id 40, user_id 7, count "1,5", price "45,5"
    // and to_warehouse "1"; the bool becomes "1" or "0".
    ASSERT_TRUE(request.ExecuteStorno(12, 40, 7, 1.5L, 45.5L, true));
    EXPECT_EQ(request.Response.RealCount, 1.5L);
    ASSERT_TRUE(request.ExecuteStorno(12, 40, 7, 2, 45, false));
    EXPECT_EQ(request.Response.RealCount, 0);

    const JsonValue sent = Request(0);
    EXPECT_EQ(Keys(sent),
              kStandardEnvelope + QStringList({u"desk_id"_s, u"order_item_id"_s, u"user_id"_s,
                                               u"count"_s, u"price"_s, u"to_warehouse"_s}));
    // Taking the text after the "desk_id" key compares the tail of the body literally. This fixes
    // both the key order and that numbers are sent as quoted strings with decimal commas.
    EXPECT_EQ(
        sent.toJson().section(u"\"desk_id\""_s, 1),
        uR"(:"12","order_item_id":"40","user_id":"7","count":"1,5","price":"45,5","to_warehouse":"1"})"_s);
    EXPECT_EQ(Request(1).find(u"to_warehouse")->text(), u"0"_s);
}
