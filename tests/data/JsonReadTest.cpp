/*
 * Checks json::ReadPairs and its conversions through a record that hands each key to a callback.
 * Strict Int throws on text that is not a whole number, the tested IntIfValid and FloatIfValid
 * leave the field alone when the text fails their check, and a failed read clears the record and
 * passes the exception to the error callback. Keys match exactly and a later duplicate overwrites
 * an earlier one.
 */
#include "data/JsonRead.h"

#include "core/Errors.h"
#include "data/Data.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A record with one field of each conversion kind.
class SampleRecord : public TData {
public:
    SampleRecord() { ClearData(); }
    void ClearData() override {
        TData::ClearData();
        Name.clear();
        Count = 0;
        Price = 0;
        Flag = false;
    }
    bool Assign(const JsonValue& aJsonValue) {
        const bool read = json::ReadPairs(
            *this, aJsonValue,
            [this](QStringView key, const JsonValue& v) {
                if (key == u"id")
                    ID = json::Int(v);
                else if (key == u"name")
                    Name = v.text();
                else if (key == u"count")
                    json::IntIfValid(v, Count);
                else if (key == u"price")
                    json::FloatIfValid(v, Price);
                else if (key == u"flag")
                    Flag = json::IsOneOrTrue(v);
            },
            [this](const std::exception& e) { LastError = ErrorMessage(e); });
        // A read that succeeds still yields no record unless the id is non-zero.
        Exists = read && ID != 0;
        return Exists;
    }
    using TData::Assign;

    QString Name;
    int Count = 0;
    Extended Price = 0;
    bool Flag = false;
    QString LastError;
};

// The text must parse, since the result is dereferenced without a check.
bool read(SampleRecord& record, const char16_t* text) {
    return record.Assign(*JsonValue::parse(text));
}

} // namespace

TEST(JsonRead, IntegersMayBeNumbersOrStrings) {
    SampleRecord a, b;
    EXPECT_TRUE(read(a, uR"({"id":12})"));
    EXPECT_TRUE(read(b, uR"({"id":"12"})"));
    EXPECT_EQ(a.ID, 12);
    EXPECT_EQ(b.ID, 12);
}

TEST(JsonRead, StrictIntegerFailureClearsTheRecord) {
    // The id comes as letters, null, a fraction and an empty string; each makes Int throw, so Name
    // comes back empty and LastError is filled.
    for (const char16_t* bad : {uR"({"name":"x","id":"abc"})", uR"({"name":"x","id":null})",
                                uR"({"name":"x","id":12.5})", uR"({"name":"x","id":""})"}) {
        SampleRecord record;
        record.Name = u"before"_s;
        EXPECT_FALSE(read(record, bad));
        EXPECT_TRUE(record.Name.isEmpty());
        EXPECT_FALSE(record.LastError.isEmpty());
    }
}

TEST(JsonRead, LaterDuplicatesWinAndMissingKeysKeepValues) {
    SampleRecord record;
    // Count is not in the text, so the 7 set before the read survives.
    record.Count = 7;
    EXPECT_TRUE(read(record, uR"({"id":1,"name":"a","name":"b"})"));
    EXPECT_EQ(record.Name, u"b"_s);
    EXPECT_EQ(record.Count, 7);
}

TEST(JsonRead, TestedConversionsSkipBadText) {
    SampleRecord record;
    // A12 and abc fail the check and leave 0; 012 passes as 12 and 1,5 as 1.5.
    EXPECT_TRUE(read(record, uR"({"id":1,"count":"A12","price":"abc"})"));
    EXPECT_EQ(record.Count, 0);
    EXPECT_EQ(record.Price, 0);
    EXPECT_TRUE(read(record, uR"({"id":1,"count":"012","price":"1,5"})"));
    EXPECT_EQ(record.Count, 12);
    EXPECT_EQ(record.Price, 1.5L);
    // "1.5" passes the test but the regional reader wants the comma.
    EXPECT_FALSE(read(record, uR"({"id":1,"price":"1.5"})"));
}

TEST(JsonRead, FlagsAndKeysAreExact) {
    // Only 1, "1" and true set the flag; the string "true" and 0 do not, and "Flag" is another
    // key, so the flag stays false.
    const std::pair<const char16_t*, bool> cases[] = {
        {uR"({"id":1,"flag":1})", true},    {uR"({"id":1,"flag":"1"})", true},
        {uR"({"id":1,"flag":true})", true}, {uR"({"id":1,"flag":"true"})", false},
        {uR"({"id":1,"flag":0})", false},   {uR"({"id":1,"Flag":true})", false},
    };
    for (const auto& [text, expected] : cases) {
        SampleRecord record;
        EXPECT_TRUE(read(record, text));
        EXPECT_EQ(record.Flag, expected) << QString::fromUtf16(text).toStdString();
    }
}

TEST(JsonRead, NonObjectIsRejected) {
    SampleRecord record;
    EXPECT_FALSE(read(record, uR"([1,2])"));
    EXPECT_FALSE(read(record, uR"("text")"));
}
