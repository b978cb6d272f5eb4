/*
 * Tests JsonScanner, which tells whether a single JSON value in a byte stream is finished, and
 * JsonStreamSplitter, which cuts a stream into whole values. Each scanner case is fed both in one
 * piece and one byte at a time, and must reach the same state either way. The splitter tests check
 * four things: values joined in one piece are separated, a value split across pieces is joined,
 * bytes that start no value are dropped the same wherever the pieces end, and a value growing past
 * the limit is forgotten.
 */
#include "data/JsonScanner.h"

#include <gtest/gtest.h>

namespace {

// Feeds the text one byte at a time and gives the state after each byte.
JsonScanner::State ScanBytewise(QByteArrayView text, qsizetype* end = nullptr) {
    JsonScanner scanner;
    qsizetype taken = 0;
    // Feeding stops once the value is complete, so bytes after it are never fed. For a one-byte
    // slice, each feed adds 0 or 1 to taken.
    for (qsizetype i = 0; i < text.size() && !scanner.complete(); ++i)
        taken += scanner.feed(text.sliced(i, 1));
    if (end)
        *end = taken;
    return scanner.state();
}

} // namespace

TEST(JsonScanner, TellsWhenAValueIsWhole) {
    using S = JsonScanner::State;
    // Braces, quotes and backslashes inside strings must not count as structure. Leading
    // whitespace is allowed. A bare literal, markup, or a byte-order mark before the brace gives
    // Unframed, while a value starting with {, [ or a quote is framed.
    const struct {
        const char* text;
        S whole; // fed in one piece
    } cases[] = {
        {"", S::Empty},
        {"  \r\n", S::Empty},
        {R"({"status":true})", S::Complete},
        {R"(  [1,[2,{"a":[]}]])", S::Complete},
        {R"({"a":"}"})", S::Complete},
        {R"({"a":"\"}"})", S::Complete},
        {R"({"a":"\\"})", S::Complete},
        {R"({"a":"\\\"}"})", S::Complete},
        {R"("a string")", S::Complete},
        {R"({"status":tr)", S::Inside},
        {R"({"a":"\"})", S::Inside},
        {R"({"a":{"b":1})", S::Inside},
        {"true", S::Unframed},
        {"<html>{}</html>", S::Unframed},
        {"\xEF\xBB\xBF{}", S::Unframed},
    };
    for (const auto& c : cases) {
        JsonScanner scanner;
        scanner.feed(QByteArrayView(c.text));
        EXPECT_EQ(scanner.state(), c.whole) << c.text;
        // Bytewise feeding must agree with whole feeding, so the state cannot depend on where a
        // piece ends, for example right after a backslash inside a string.
        EXPECT_EQ(ScanBytewise(c.text), c.whole) << c.text;
    }
}

TEST(JsonScanner, StopsAtTheEndOfTheValue) {
    const QByteArray text = R"( {"a":"Stůl 5"}{"b":2})";
    JsonScanner scanner;
    // taken includes the leading space and ends at the closing brace of the first object; the
    // second object is left for the caller.
    const qsizetype taken = scanner.feed(text);
    EXPECT_TRUE(scanner.complete());
    EXPECT_EQ(text.left(taken), QByteArray(R"( {"a":"Stůl 5"})"));
    // Once complete, the scanner accepts nothing more.
    EXPECT_EQ(scanner.feed("more"), 0);

    qsizetype end = 0;
    EXPECT_EQ(ScanBytewise(text, &end), JsonScanner::State::Complete);
    EXPECT_EQ(end, taken);
}

TEST(JsonStreamSplitter, JoinsSplitValuesAndSeparatesJoinedOnes) {
    // 1024 bytes is the most a pending value may grow to before it is forgotten.
    JsonStreamSplitter splitter(1024);
    EXPECT_TRUE(splitter.feed(R"({"desk_name":"St)").empty());
    // This piece finishes the first value, holds a second whole one, and starts a third, which
    // stays pending until the next feed.
    auto values = splitter.feed(R"(ůl 5","items":[]}  {"a":"}"}{"b")");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], QByteArray(R"({"desk_name":"Stůl 5","items":[]})"));
    EXPECT_EQ(values[1], QByteArray(R"({"a":"}"})"));
    values = splitter.feed(":1}\r\n");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], QByteArray(R"({"b":1})"));
    EXPECT_EQ(splitter.pending(), 0); // the line end starts no value
}

TEST(JsonStreamSplitter, DropsWhatCannotStartAValue) {
    JsonStreamSplitter splitter(1024);
    // The words and the bare number 12 start no value and are dropped; only the object and the
    // array come out.
    const auto values = splitter.feed(R"(garbage 12 {"a":1} x [2])");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], QByteArray(R"({"a":1})"));
    EXPECT_EQ(values[1], QByteArray("[2]"));
    EXPECT_TRUE(splitter.feed("no value here").empty());
    EXPECT_EQ(splitter.pending(), 0);
}

// A quote among dropped bytes starts no value, whether or not a piece ends after it.
TEST(JsonStreamSplitter, DropsTheSameHoweverTheBytesArrive) {
    const QByteArray stream = R"(x "8\""}"text" [1])";
    // Every cut from 0 to the full length is tried. Wherever the stream is split, the quoted "8\""
    // and "text" must be skipped as dropped bytes, leaving [1] as the only value.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
        JsonStreamSplitter splitter(1024);
        auto values = splitter.feed(QByteArrayView(stream).first(cut));
        for (QByteArray& value : splitter.feed(QByteArrayView(stream).sliced(cut)))
            values.push_back(std::move(value));
        ASSERT_EQ(values.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(values[0], QByteArray("[1]")) << "cut at " << cut;
    }
}

TEST(JsonStreamSplitter, ForgetsAValueThatGrowsPastTheLimit) {
    // With a limit of 16, the pending value passes it and is discarded. pending() then reads 0,
    // and the next value is split out normally.
    JsonStreamSplitter splitter(16);
    EXPECT_TRUE(splitter.feed(R"({"a":"0123456789abcdef)").empty());
    EXPECT_EQ(splitter.pending(), 0);
    const auto values = splitter.feed(R"({"b":1})");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], QByteArray(R"({"b":1})"));
}
