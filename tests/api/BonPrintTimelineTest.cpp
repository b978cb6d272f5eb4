/*
 * Tests the BonPrint and Timeline requests against the scripted peer. They cover how bon rows
 * become the request's data array, the exact keys and texts sent, the rows the answer can list
 * back, and a refusal's code and message. DataOf builds a request without sending it and reads its
 * data back. Shape flattens that data into names, with add-ons in brackets, so each case compares
 * as one short text.
 */
#include "ApiTestSupport.h"
#include "api/ClientRequestBonPrint.h"
#include "api/ClientRequestTimeline.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The envelope of both requests has no app_ver, and method comes after application_type.
const QStringList kEnvelopeWithoutVersion = {u"api_login"_s, u"api_app_key"_s,
                                             u"device_id"_s, u"application_type"_s,
                                             u"method"_s,    u"hash"_s};

// The Id comes from a hash of the name, so within one run the same name gives the same Id. The
// expected texts read it back from the items rather than fixing it. IdGroup is always 2.
TBonPrintItem Row(int kind, const char* name, bool addon = false, Extended count = 1) {
    TBonPrintItem item;
    item.ItemType = kind;
    item.Id = QString::number(qHash(QByteArray(name)) % 100);
    item.Name = QString::fromUtf8(name);
    item.Count = count;
    item.IsAddon = addon;
    item.IdGroup = 2;
    return item;
}

// "A[a1,a2] B" for the products and sub-items of a "BonPrint" data array.
QString Shape(const JsonValue& data) {
    QStringList parts;
    for (const JsonValue& product : data.elements()) {
        QString part = product.find(u"name")->text();
        // A product without "subitems" contributes only its name; one with an empty array shows as
        // "A[]".
        if (const JsonValue* subitems = product.find(u"subitems")) {
            QStringList names;
            for (const JsonValue& sub : subitems->elements())
                names << sub.find(u"name")->text();
            part += u'[' + names.join(u',') + u']';
        }
        parts << part;
    }
    return parts.join(u' ');
}

JsonValue DataOf(const std::vector<TBonPrintItem>& items) {
    TClientRequestBonPrint request(items, u"1.0.0"_s, u"Stůl 5"_s);
    // The request body is in the code page, so it is decoded before parsing. A body that does not
    // parse yields an empty value.
    const auto text = JsonValue::parse(cp1250::decode(request.RequestData()));
    return text ? *text->find(u"data") : JsonValue();
}

} // namespace

using BonPrintTest = ApiTest;

// Group, Space and SumProductCounts rows produce no product. An add-on nests inside the product
// before it. An add-on with no product before it becomes a product itself, so later add-ons nest
// in it ("x[y]"). A Space marked as an add-on gives its product an empty subitems array without
// adding an entry.
TEST_F(BonPrintTest, AddOnsTravelInsideTheProductBeforeThem) {
    using K = TBonPrintItem;
    const struct {
        std::vector<TBonPrintItem> items;
        const char16_t* shape;
    } cases[] = {
        {{Row(K::Group, "Předkrm"), Row(K::Product, "A"), Row(K::Product, "a1", true),
          Row(K::Product, "a2", true), Row(K::Product, "B")},
         u"A[a1,a2] B"},
        {{Row(K::Product, "A"), Row(K::Product, "a1", true)}, u"A[a1]"},
        {{Row(K::Group, "Hlavní"), Row(K::Product, "x", true), Row(K::Product, "y", true)},
         u"x[y]"},
        {{Row(K::Space, ""), Row(K::Group, "G"), Row(K::SumProductCounts, "S")}, u""},
        {{Row(K::Product, "A"), Row(K::Space, "", true), Row(K::Product, "B")}, u"A[] B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shape(DataOf(c.items)), QString::fromUtf16(c.shape));
}

TEST_F(BonPrintTest, SendsEachRowWithItsSixKeysAsTexts) {
    Answer({uR"({"status":true})"_s});
    const std::vector<TBonPrintItem> items = {Row(TBonPrintItem::Product, "Guláš", false, 1.5L),
                                              Row(TBonPrintItem::Product, "Chléb", true, 2)};
    TClientRequestBonPrint request(items, u"1.0.0.12345"_s, u"Stůl 5"_s);
    // The shown case keeps the first ten characters of the version: "1.0.0.12345" becomes
    // "1.0.0.1234".
    EXPECT_EQ(request.AppVer.str(), u"1.0.0.1234"_s);
    ASSERT_TRUE(request.Execute());
    EXPECT_TRUE(request.Response.Status);

    const JsonValue sent = Request();
    // desk_id and data follow the envelope in that order.
    EXPECT_EQ(Keys(sent), kEnvelopeWithoutVersion + QStringList({u"desk_id"_s, u"data"_s}));
    EXPECT_EQ(sent.find(u"method")->text(), u"BonPrint"_s);
    EXPECT_EQ(sent.find(u"desk_id")->text(), u"Stůl 5"_s);
    ASSERT_FALSE(sent.find(u"data")->elements().empty());
    const JsonValue& product = sent.find(u"data")->elements()[0];
    // A product with add-ons carries "subitems" as a seventh key. The sub-item itself has only the
    // six.
    EXPECT_EQ(Keys(product), (QStringList{u"item_type"_s, u"orig_id"_s, u"name"_s, u"count"_s,
                                          u"is_addon"_s, u"id_group"_s, u"subitems"_s}));
    // Every value is a text. The count uses the regional decimal comma, so 1.5 becomes "1,5", and
    // is_addon is written as "0" or "1".
    EXPECT_EQ(product.toJson(),
              uR"({"item_type":"2","orig_id":")"_s + items[0].Id +
                  uR"(","name":"Guláš","count":"1,5","is_addon":"0","id_group":"2",)"
                  uR"("subitems":[{"item_type":"2","orig_id":")" +
                  items[1].Id +
                  uR"(","name":"Chléb","count":"2","is_addon":"1","id_group":"2"}]})");
    EXPECT_EQ(LogCount(u"Vytvořen požadavek na odeslání BonPrint"_s), 1);
    EXPECT_EQ(LogCount(u"Příprava volání Bon print"_s), 1);
}

// Our server's addition: the rows whose station has no display, for the till to print. Read
// only when well formed; any other form of it leaves the send as accepted.
TEST_F(BonPrintTest, TheRowsOfStationsWithoutADisplayAreReadFromTheAnswer) {
    // Rows are indexes into the sent items, read station by station in order. A non-array
    // offline_stations gives nothing, and a station whose rows is not an array is skipped. Within
    // rows, "x", "-1" and "9" (there are only three items) are dropped while "2" is kept, even for
    // a station without a name.
    const struct {
        const char16_t* answer;
        std::vector<int> rows;
    } cases[] = {
        {uR"({"status":true})", {}},
        {uR"({"status":true,"offline_stations":[{"station":"bar","rows":["1"]},{"station":"kitchen","rows":["0","2"]}]})",
         {1, 0, 2}},
        {uR"({"status":true,"offline_stations":{"station":"bar"}})", {}},
        {uR"({"status":true,"offline_stations":[{"station":"bar","rows":"1"},{"rows":["x","-1","9","2"]}]})",
         {2}},
    };
    const std::vector<TBonPrintItem> items = {Row(TBonPrintItem::Product, "A"),
                                              Row(TBonPrintItem::Product, "B"),
                                              Row(TBonPrintItem::Product, "C")};
    for (const auto& c : cases) {
        // Answer replaces the peer, so each case gets a fresh one with a single answer.
        Answer({QString::fromUtf16(c.answer)});
        TClientRequestBonPrint request(items, u"1.0.0"_s, u"Stůl 5"_s);
        ASSERT_TRUE(request.Execute());
        EXPECT_TRUE(request.Response.Status) << QString::fromUtf16(c.answer).toStdString();
        EXPECT_EQ(request.OfflineRows, c.rows) << QString::fromUtf16(c.answer).toStdString();
    }
}

TEST_F(BonPrintTest, ARefusalCarriesTheServersMessage) {
    Answer(
        {uR"({"status":false,"error_code":"20","error_message":"Tiskárna v kuchyni neodpovídá"})"_s});
    const std::vector<TBonPrintItem> items = {Row(TBonPrintItem::Product, "A")};
    // An empty app version is accepted by the constructor.
    TClientRequestBonPrint request(items, {}, u"1"_s);
    // The answer was read, so Execute succeeds. The error code sent as the text "20" comes back as
    // the number 20.
    ASSERT_TRUE(request.Execute());
    EXPECT_FALSE(request.Response.Status);
    EXPECT_EQ(request.Response.ErrorCode, 20);
    EXPECT_EQ(request.Response.ErrorMessage, u"Tiskárna v kuchyni neodpovídá"_s);
}

TEST_F(BonPrintTest, TimelineSendsItsEntriesUnchanged) {
    Answer({uR"({"status":true})"_s});
    const auto entries =
        JsonValue::parse(uR"([{"type":"login","at":"2025-03-07 12:00:00","n":12.50}])");
    ASSERT_TRUE(entries);
    TClientRequestTimeline request(*entries, u"1.0.0"_s);
    ASSERT_TRUE(request.Execute());
    EXPECT_TRUE(request.Response.Status);
    const JsonValue sent = Request();
    EXPECT_EQ(Keys(sent), kEnvelopeWithoutVersion + QStringList({u"data"_s}));
    EXPECT_EQ(sent.find(u"method")->text(), u"Timeline"_s);
    // The comparison uses the serialisation of the parsed entries, not the source text, so the
    // data must match the parsed value key for key.
    EXPECT_EQ(sent.find(u"data")->toJson(), entries->toJson());
    EXPECT_EQ(LogCount(u"Příprava volání timeline"_s), 1);
}
