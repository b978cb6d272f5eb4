/*
 * Scans the start of a JSON request that may still be incomplete for its "api_login" and
 * "api_app_key" members. A small Reader walks the bytes by hand, taking whitespace, strings and
 * scalars. PeekCredentials steps through the object's members one at a time. Running out of bytes
 * at any point leaves the state NeedMore, a shape it does not follow gives Absent, and seeing both
 * values gives Found. Only the two string values are decoded, through the JSON parser.
 */
#include "net/CredentialsPeek.h"

#include "data/JsonValue.h"
#include "net/RequestText.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using State = PeekedCredentials::State;

class Reader {
public:
    explicit Reader(QByteArrayView aBytes) : fBytes(aBytes) {}

    // Skips whitespace first, so every peek and end test sees the next meaningful byte.
    bool atEnd() {
        skipSpace();
        return fAt >= fBytes.size();
    }
    char peek() { return atEnd() ? '\0' : fBytes[fAt]; }
    void take() { ++fAt; }

    // A string token with its quotes; false when it has not arrived whole. Terminals escape
    // only the quote inside strings.
    bool string(QByteArrayView& aToken) {
        // Expects fAt on the opening quote; the token runs from it through the closing quote.
        const qsizetype start = fAt;
        bool escaped = false;
        for (qsizetype at = fAt + 1; at < fBytes.size(); ++at) {
            const char c = fBytes[at];
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // A backslash makes the next byte ordinary, so \" does not end the string.
                escaped = true;
            } else if (c == '"') {
                fAt = at + 1;
                aToken = fBytes.sliced(start, fAt - start);
                return true;
            }
        }
        return false;
    }

    // A number or a literal: up to the next comma or closing brace; false when not arrived.
    bool scalar() {
        // Checks nothing about the bytes it passes over, and leaves fAt on the comma or brace for
        // the caller to test.
        for (qsizetype at = fAt; at < fBytes.size(); ++at)
            if (fBytes[at] == ',' || fBytes[at] == '}') {
                fAt = at;
                return true;
            }
        return false;
    }

private:
    void skipSpace() {
        while (fAt < fBytes.size() && (fBytes[fAt] == ' ' || fBytes[fAt] == '\t' ||
                                       fBytes[fAt] == '\r' || fBytes[fAt] == '\n'))
            ++fAt;
    }

    QByteArrayView fBytes;
    qsizetype fAt = 0;
};

QString Decoded(QByteArrayView aToken) {
    const std::optional<JsonValue> value =
        JsonValue::parse(StrictRequestText(QString::fromUtf8(aToken)));
    return value ? value->text() : QString();
}

} // namespace

PeekedCredentials PeekCredentials(QByteArrayView aBytes) {
    PeekedCredentials peeked;
    Reader reader(aBytes);
    // No bytes yet, or only whitespace, leaves the state NeedMore.
    if (reader.atEnd())
        return peeked;
    if (reader.peek() != '{') {
        peeked.state = State::Absent;
        return peeked;
    }
    reader.take();
    bool haveLogin = false;
    bool haveKey = false;
    for (;;) {
        if (reader.atEnd())
            return peeked;
        if (reader.peek() != '"') {
            peeked.state = State::Absent;
            return peeked;
        }
        QByteArrayView name;
        if (!reader.string(name))
            return peeked;
        if (reader.atEnd())
            return peeked;
        if (reader.peek() != ':') {
            peeked.state = State::Absent;
            return peeked;
        }
        reader.take();
        if (reader.atEnd())
            return peeked;
        if (reader.peek() == '"') {
            QByteArrayView value;
            if (!reader.string(value))
                return peeked;
            // Names are compared as raw tokens, quotes included. String members with other names
            // are skipped.
            if (name == "\"api_login\"") {
                peeked.login = Decoded(value);
                haveLogin = true;
            } else if (name == "\"api_app_key\"") {
                peeked.key = Decoded(value);
                haveKey = true;
            }
        } else if (reader.peek() == '{' || reader.peek() == '[') {
            // Past the leading scalars.
            peeked.state = State::Absent;
            return peeked;
        } else if (!reader.scalar()) {
            return peeked;
        }
        // Found as soon as both values are seen, even before the object closes:
        // {"api_login":"a","api_app_key":"k" is enough.
        if (haveLogin && haveKey) {
            peeked.state = State::Found;
            return peeked;
        }
        if (reader.atEnd())
            return peeked;
        if (reader.peek() != ',') {
            peeked.state = State::Absent;
            return peeked;
        }
        reader.take();
    }
}
