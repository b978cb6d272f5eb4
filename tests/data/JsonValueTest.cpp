/*
 * Checks JsonValue, a parsed JSON tree that keeps object members in their written order with
 * duplicates, keeps number text as written and turns nested values into compact text. find returns
 * the later of duplicate keys, parse gives an empty result and an error text on bad input, and
 * copies, added members and appended elements each stand on their own.
 */
#include "data/JsonValue.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(JsonValue, KeepsOrderDuplicatesAndNumberText) {
    // Both "b" members are kept: members()[0] is the first with its text 12.50, while find gives
    // the later -0.0e1.
    const auto value = JsonValue::parse(uR"({"b":12.50,"a":"x","b":-0.0e1,"n":null,"t":true})");
    ASSERT_TRUE(value);
    ASSERT_EQ(value->members().size(), 5u);
    EXPECT_EQ(value->members()[0].key, u"b"_s);
    EXPECT_EQ(value->members()[0].value.text(), u"12.50"_s);
    EXPECT_EQ(value->find(u"b")->text(), u"-0.0e1"_s); // the later duplicate
    // Scalars give their literal text, so null reads as "null" and true as "true".
    EXPECT_EQ(value->find(u"n")->text(), u"null"_s);
    EXPECT_EQ(value->find(u"t")->text(), u"true"_s);
    EXPECT_TRUE(value->find(u"a")->isString());
    EXPECT_TRUE(value->find(u"b")->isNumber());
    EXPECT_EQ(value->find(u"missing"), nullptr);
    EXPECT_EQ(value->toJson(), uR"({"b":12.50,"a":"x","b":-0.0e1,"n":null,"t":true})"_s);
}

TEST(JsonValue, NestedValuesGiveTheirCompactText) {
    const auto value = JsonValue::parse(u"{ \"vat\" : { \"n\" : \"FULL\" , \"x\" : [ 1 , 2 ] } }");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->find(u"vat")->text(), uR"({"n":"FULL","x":[1,2]})"_s);
}

TEST(JsonValue, WritesStringsEscaped) {
    JsonValue object = JsonValue::object();
    object.add(u"note"_s, u"say \"hi\" \\ now\n\x01 Žluťoučký"_s);
    EXPECT_EQ(object.toJson(), uR"({"note":"say \"hi\" \\ now\n\u0001 Žluťoučký"})"_s);
    const auto back = JsonValue::parse(object.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->find(u"note")->text(), object.find(u"note")->text());
}

TEST(JsonValue, RefusesWhatIsNotOneJsonValue) {
    // Empty text, an unclosed object, text after the value, a trailing comma, single quotes and a
    // cut literal each fail with an error text.
    for (const char16_t* bad : {u"", u"{", u"{\"a\":1} x", u"[1,]", u"{'a':1}", u"nul"}) {
        QString error;
        EXPECT_FALSE(JsonValue::parse(bad, &error)) << QString::fromUtf16(bad).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(JsonValue, DeepNestingIsRefusedNotACrash) {
    // Nesting 100000 levels is refused with an error rather than a crash.
    const QString deep = QString(100000, u'[') + QString(100000, u']');
    QString error;
    EXPECT_FALSE(JsonValue::parse(deep, &error));
    EXPECT_TRUE(error.contains(u"deeply"_s));
}

TEST(JsonValue, ManyShortTextsKeepTheirOwnCharacters) {
    // More distinct short keys and values than the parser keeps to share.
    QString text = u"["_s;
    // Element i carries key k{i}, value v{i*7}, the number i and an empty string, array and
    // object; element 5 thus has k5 and v35.
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("%1{\"k%2\":\"v%3\",\"n\":%2,\"e\":\"\",\"a\":[],\"o\":{}}")
                    .arg(i ? u","_s : QString())
                    .arg(i)
                    .arg(i * 7);
    text += u']';
    const auto value = JsonValue::parse(text);
    ASSERT_TRUE(value);
    ASSERT_EQ(value->elements().size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        const JsonValue& element = value->elements()[static_cast<size_t>(i)];
        ASSERT_EQ(element.members().size(), 5u);
        ASSERT_EQ(element.members()[0].key, QStringLiteral("k%1").arg(i));
        ASSERT_EQ(element.members()[0].value.text(), QStringLiteral("v%1").arg(i * 7));
        ASSERT_EQ(element.find(u"n")->text(), QString::number(i));
        ASSERT_TRUE(element.find(u"e")->text().isEmpty());
        ASSERT_TRUE(element.find(u"a")->elements().empty());
        ASSERT_EQ(element.find(u"o")->toJson(), u"{}"_s);
    }
    // members() of an array and elements() of an object are both empty.
    EXPECT_TRUE(value->members().empty());
    EXPECT_TRUE(value->elements()[0].elements().empty());
}

TEST(JsonValue, EscapesAreUndoneInKeysAndStrings) {
    const auto value =
        JsonValue::parse(uR"({"a\"b":"x\\y\u00e9\n","e":"\ud83d\ude00","n":-12.5e+3})");
    ASSERT_TRUE(value);
    ASSERT_EQ(value->members().size(), 3u);
    EXPECT_EQ(value->members()[0].key, u"a\"b"_s);
    EXPECT_EQ(value->find(u"a\"b")->text(), u"x\\yé\n"_s);
    EXPECT_EQ(value->find(u"e")->text(), u"😀"_s);
    EXPECT_EQ(value->find(u"n")->text(), u"-12.5e+3"_s);
    EXPECT_EQ(value->toJson(), uR"({"a\"b":"x\\yé\n","e":"😀","n":-12.5e+3})"_s);
}

TEST(JsonValue, CopiesOutliveTheParsedDocument) {
    JsonValue object;
    JsonValue text;
    {
        const auto value = JsonValue::parse(uR"([{"k":"v","a":[1,{"x":null}]},"s"])");
        ASSERT_TRUE(value);
        // The copies are made inside the scope and read after the parsed value is gone.
        object = value->elements()[0];
        text = value->elements()[1];
    }
    EXPECT_EQ(object.toJson(), uR"({"k":"v","a":[1,{"x":null}]})"_s);
    EXPECT_EQ(object.members()[1].key, u"a"_s);
    EXPECT_EQ(object.find(u"k")->text(), u"v"_s);
    EXPECT_EQ(text.text(), u"s"_s);
}

TEST(JsonValue, ParsedValuesTakeMoreMembersAndElements) {
    auto value = JsonValue::parse(uR"({"a":1,"l":[true]})");
    ASSERT_TRUE(value);
    value->add(u"b"_s, u"2"_s);
    for (int i = 0; i < 100; ++i) // the member list grows several times over
        value->add(QStringLiteral("k%1").arg(i), JsonValue::number(QString::number(i)));
    EXPECT_EQ(value->members()[0].key, u"a"_s);
    EXPECT_EQ(value->find(u"b")->text(), u"2"_s);
    // Two parsed members, b and a hundred more make 103.
    ASSERT_EQ(value->members().size(), 103u);
    EXPECT_EQ(value->members().back().key, u"k99"_s);
    EXPECT_EQ(value->find(u"k42")->text(), u"42"_s);

    JsonValue list = *value->find(u"l");
    list.append(JsonValue::null());
    EXPECT_EQ(list.toJson(), u"[true,null]"_s);
    EXPECT_EQ(value->find(u"l")->toJson(), u"[true]"_s); // the copy stands on its own

    JsonValue moved = std::move(list);
    // A moved-from value is left null.
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(moved.elements().size(), 2u);
}
