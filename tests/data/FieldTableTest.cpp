/*
 * Drives one record's clearing, copying, JSON reading and JSON writing from a single table of
 * field rows. Each row ties a member to a kind that decides how it is read, copied and written; a
 * row may take a read alias or a different written key, kept rows only copy and clear, and a block
 * row only reads a nested object through its callback. ToJSON writes the rows in table order with
 * every value as a string.
 */
#include "data/FieldTable.h"

#include "core/ShortString.h"
#include "data/Data.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class TableRecord : public TData {
public:
    TableRecord() { ClearData(); }
    void ClearData() override;
    void Assign(const TData* aData) override;
    bool Assign(const JsonValue& aJsonValue);
    JsonValue ToJSON() const;

    ShortString<3> Code;
    QString Name;
    int Count = 0;
    Extended Price = 0;
    bool Flag = false;
    int Local = 0; // never in JSON
    QString BlockText;
};

// Only Copy is replaced: reading "count":"3" still gives 3, but copying 4 to another record gives
// 8.
struct Doubled : fields::Int {
    static void Copy(int& aTo, const int& aFrom) { aTo = 2 * aFrom; }
};

using F = fields::Of<TableRecord>;

constexpr fields::TField<TableRecord> kFields[] = {
    F::Field<&TableRecord::ID, fields::Int>(u"id"),
    F::Field<&TableRecord::Code, fields::Text>(u"code", u"c"),
    F::Field<&TableRecord::Name, fields::Text>(u"name"),
    F::Field<&TableRecord::Count, Doubled>(u"count").WrittenAs(u"cnt"),
    F::Field<&TableRecord::Price, fields::FloatIfValid>(u"price"),
    F::Field<&TableRecord::Flag, fields::OneOrTrue>(u"flag"),
    F::Kept<&TableRecord::Local>(),
    F::Block(u"block", {},
             [](TableRecord& aRecord, const JsonValue& aValue) {
                 // Required makes a block without "text" fail the whole read.
                 aRecord.BlockText = json::Required(aValue, u"text").text();
             }),
};

// BlockText is not a row of the table, so it is cleared here by hand.
void TableRecord::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
    BlockText.clear();
}

void TableRecord::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* record = dynamic_cast<const TableRecord*>(aData))
        fields::Copy(kFields, *this, *record);
}

bool TableRecord::Assign(const JsonValue& aJsonValue) {
    Exists = fields::ReadPairs(kFields, *this, aJsonValue);
    return Exists;
}

JsonValue TableRecord::ToJSON() const {
    return fields::ToJSON(kFields, *this);
}

// A parse failure fails the test but still returns an empty value so the remaining checks run.
JsonValue Parse(const QString& aText) {
    auto value = JsonValue::parse(aText);
    EXPECT_TRUE(value.has_value()) << aText.toStdString();
    return value.value_or(JsonValue());
}

// Here "name" is set to "first" and then "Pivo", "price" reads 1,5 as 1.5 and the later "x" leaves
// it, and the unknown key is skipped without failing the read.
TEST(FieldTable, ReadsKeysAndAliasesLaterDuplicatesWinAndTheEmptyKeyReadsNothing) {
    TableRecord record;
    ASSERT_TRUE(record.Assign(
        Parse(uR"({"id":5,"c":"ABCDE","name":"first","name":"Pivo","":"empty","price":"1,5",)"
              uR"("price":"x","count":"3","flag":"1","block":{"text":"in"},"unknown":1})"_s)));
    EXPECT_EQ(record.ID, 5);
    EXPECT_EQ(record.Code.str(), u"ABC"_s) << "cut to capacity";
    EXPECT_EQ(record.Name, u"Pivo"_s) << "a later duplicate wins; the key \"\" sets nothing";
    EXPECT_EQ(record.Price, 1.5L) << "a text that is no number keeps the value";
    EXPECT_EQ(record.Count, 3);
    EXPECT_TRUE(record.Flag);
    EXPECT_EQ(record.BlockText, u"in"_s);
}

TEST(FieldTable, AFailedReadClearsEveryRow) {
    TableRecord record;
    // Local starts at 9 to show that a failed read clears kept rows too.
    record.Local = 9;
    for (const QString& text : {uR"({"name":"Pivo","id":"1x"})"_s,
                                uR"({"name":"Pivo","block":{"other":1}})"_s, u"[1]"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(record.Assign(Parse(text)));
        EXPECT_TRUE(record.Name.isEmpty());
        EXPECT_EQ(record.Local, 0);
    }
}

TEST(FieldTable, CopiesKeptRowsWithTheKindsCopyAndWritesInTableOrder) {
    TableRecord source;
    ASSERT_TRUE(source.Assign(Parse(
        uR"({"id":2,"code":"X","name":"a\"b","count":4,"flag":true,"block":{"text":"t"}})"_s)));
    source.Local = 7;
    TableRecord copy;
    copy.Assign(&source);
    EXPECT_EQ(copy.Local, 7);
    EXPECT_EQ(copy.Count, 8) << "the kind's own copy";
    EXPECT_TRUE(copy.Flag);
    EXPECT_TRUE(copy.BlockText.isEmpty()) << "a block row copies nothing";
    EXPECT_EQ(source.ToJSON().toJson(),
              uR"({"id":"2","code":"X","name":"a\"b","cnt":"4","price":"0","flag":"1"})"_s);
}

} // namespace
