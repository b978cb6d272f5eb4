/*
 * Checks the request-text helpers on raw bytes and strings. RequestScanner finds where one JSON
 * object request ends as its pieces arrive. StrictRequestText turns a terminal's loose escaping
 * into text that JsonValue::parse accepts. PeekCredentials reads the login and key from the start
 * of a request still arriving.
 */
#include "net/RequestText.h"

#include "data/JsonValue.h"
#include "net/CredentialsPeek.h"

#include <gtest/gtest.h>

using State = RequestScanner::State;

TEST(RequestScanner, FindsTheEndOfOneRequestSentInPieces) {
    struct Case {
        std::vector<const char*> pieces;
        State state;
        qsizetype length;
    };
    const Case cases[] = {
        {{R"({"a":"1"})"}, State::Complete, 9},
        {{R"({"a":)", R"("}")", R"(})"}, State::Complete, 9},
        {{R"({"a":[1,{"b":"x"})"}, State::Incomplete, 0},
        // Brackets and escaped quotes inside strings do not count.
        {{R"({"a":"}]\"{")"}, State::Incomplete, 0},
        {{R"({"a":"}]\"{")", "}"}, State::Complete, 13},
        {{"  \r\n{\"a\":\"1\"}  trailing"}, State::Complete, 13},
        {{"GET / HTTP/1.1\r\n"}, State::Malformed, 0},
        {{"}"}, State::Malformed, 0},
        // Only an object is a request: a string or an array at the top is refused at once.
        {{"\"open"}, State::Malformed, 0},
        {{" [{\"a\":"}, State::Malformed, 0},
    };
    // Each case gets a fresh scanner, fed the growing buffer after every piece as a socket would
    // deliver it. Only the state after the last piece is checked.
    for (size_t i = 0; i < std::size(cases); ++i) {
        RequestScanner scanner;
        QByteArray buffer;
        State state = State::Incomplete;
        for (const char* piece : cases[i].pieces) {
            buffer += piece;
            state = scanner.scan(buffer);
        }
        EXPECT_EQ(state, cases[i].state) << i;
        // The length runs from the start of the buffer, leading whitespace included, to the
        // closing brace, and leaves out anything after it. The four whitespace bytes plus the nine
        // of {"a":"1"} give 13.
        if (state == State::Complete) {
            EXPECT_EQ(scanner.length(), cases[i].length) << i;
        }
    }
}

TEST(StrictRequestText, TakesTheTerminalsLooseEscaping) {
    struct Case {
        const char16_t* sent;
        const char16_t* note;
    };
    const Case cases[] = {
        {uR"({"note":"C:\temp\x"})", u"C:\temp\\x"}, // \t is an escape, \x stands for itself
        {uR"({"note":"a\"b"})", u"a\"b"},
        {u"{\"note\":\"dva\nřádky\"}", u"dva\nřádky"}, // a raw line break
        {uR"({"note":"end\\"})", u"end\\"},
        {uR"({"note":"\u00e1 \u12"})", u"á \\u12"},
    };
    for (const Case& c : cases) {
        const std::optional<JsonValue> parsed =
            JsonValue::parse(StrictRequestText(QString::fromUtf16(c.sent)));
        ASSERT_TRUE(parsed) << QString::fromUtf16(c.sent).toStdString();
        EXPECT_EQ(parsed->find(u"note")->text(), QString::fromUtf16(c.note));
    }
}

// The credentials at the start of a request still arriving: found once both have arrived,
// more wanted while they may still come, absent when the request starts otherwise.
TEST(CredentialsPeek, FindsTheLeadingLoginAndKey) {
    using State = PeekedCredentials::State;
    struct Case {
        const char* bytes;
        State state;
        const char16_t* login;
        const char16_t* key;
    };
    const Case cases[] = {
        {R"({"api_login":"demo","api_app_key":"k\"1","device_id":"X","note":"xxx)", State::Found,
         u"demo", u"k\"1"},
        {R"( { "api_login" : "demo" , "api_app_key" : "key" )", State::Found, u"demo", u"key"},
        {R"({"api_login":"demo","api_app_ke)", State::NeedMore, u"", u""},
        {R"({"api_login":"de)", State::NeedMore, u"", u""},
        {R"({"x":12,"api_login":"demo","api_app_key":"key"})", State::Found, u"demo", u"key"},
        {"", State::NeedMore, u"", u""},
        {R"({"method":"CloseDesk","items":[{"id":1}],"api_login":"demo")", State::Absent, u"", u""},
        {R"({"api_login":"demo"})", State::Absent, u"", u""},
        {R"(["api_login"])", State::Absent, u"", u""},
    };
    // Login and key are compared only when the state is Found; the test reads nothing else from
    // the other states.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const PeekedCredentials peeked = PeekCredentials(QByteArray(c.bytes));
        EXPECT_EQ(peeked.state, c.state);
        if (c.state == State::Found) {
            EXPECT_EQ(peeked.login, QString::fromUtf16(c.login));
            EXPECT_EQ(peeked.key, QString::fromUtf16(c.key));
        }
    }
}
