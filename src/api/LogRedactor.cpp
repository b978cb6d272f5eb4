#include "api/LogRedactor.h"

#include <array>

namespace {

constexpr qsizetype kLongestSecretKey = 11;
const QLatin1StringView kHidden("\"***\"");

bool isSecretKey(QStringView key) {
    static const std::array<QLatin1StringView, 4> secrets = {
        QLatin1StringView("api_app_key"), QLatin1StringView("password"), QLatin1StringView("pin"),
        QLatin1StringView("chip")};
    for (const auto secret : secrets)
        if (key == secret)
            return true;
    return false;
}

bool isWhiteSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

QString TLogRedactor::feed(QStringView input) {
    QString out;
    out.reserve(input.size());
    for (const QChar c : input) {
        switch (fState) {
        case State::Text:
        case State::AfterString:
            text(c, out);
            break;
        case State::String:
            out += c;
            if (fEscaped) {
                fEscaped = false;
                fKey += c;
            } else if (c == u'\\') {
                fEscaped = true;
                fKey += c;
            } else if (c == u'"') {
                endString();
            } else if (fKey.size() <= kLongestSecretKey) {
                fKey += c;
            }
            break;
        case State::ValueStart:
            if (isWhiteSpace(c)) {
                out += c;
                break;
            }
            out += kHidden;
            if (c == u'"') {
                fState = State::SecretString;
            } else if (c == u'{' || c == u'[') {
                fState = State::SecretNested;
                fDepth = 1;
            } else {
                fState = State::SecretScalar;
            }
            break;
        case State::SecretString:
            if (fEscaped)
                fEscaped = false;
            else if (c == u'\\')
                fEscaped = true;
            else if (c == u'"')
                fState = State::Text;
            break;
        case State::SecretNested:
            if (fNestedInString) {
                if (fEscaped)
                    fEscaped = false;
                else if (c == u'\\')
                    fEscaped = true;
                else if (c == u'"')
                    fNestedInString = false;
            } else if (c == u'"') {
                fNestedInString = true;
            } else if (c == u'{' || c == u'[') {
                ++fDepth;
            } else if ((c == u'}' || c == u']') && --fDepth == 0) {
                fState = State::Text;
            }
            break;
        case State::SecretScalar:
            if (c == u',' || c == u'}' || c == u']' || isWhiteSpace(c)) {
                fState = State::Text;
                out += c;
            }
            break;
        }
    }
    return out;
}

// Outside strings: a string may start, and a key just read may be followed by its colon.
void TLogRedactor::text(QChar c, QString& out) {
    out += c;
    if (c == u'"') {
        fState = State::String;
        fKey.clear();
        return;
    }
    if (fState == State::AfterString && isWhiteSpace(c))
        return;
    fState =
        fState == State::AfterString && c == u':' && fSecretKey ? State::ValueStart : State::Text;
}

void TLogRedactor::endString() {
    fSecretKey = isSecretKey(fKey);
    fState = State::AfterString;
}

QString RedactSecrets(QStringView text) {
    TLogRedactor redactor;
    return redactor.feed(text);
}
