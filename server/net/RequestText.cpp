/*
 * Finds where a request ends and turns terminal text into strict JSON. RequestScanner::scan walks
 * the UTF-8 bytes as they arrive and keeps its depth, string and escape state between calls, so
 * each byte is looked at once and a request that came in pieces needs no rescan. It reports
 * Complete when the top-level object closes. StrictRequestText works on the decoded text instead
 * and copies it while tracking only whether it is inside a string.
 */
#include "net/RequestText.h"

namespace {

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether the backslash at text[at] starts an escape that strict JSON knows.
bool startsValidEscape(QStringView text, qsizetype at) {
    if (at + 1 >= text.size())
        return false;
    switch (text[at + 1].unicode()) {
    case u'"':
    case u'\\':
    case u'/':
    case u'b':
    case u'f':
    case u'n':
    case u'r':
    case u't':
        return true;
    case u'u':
        for (qsizetype i = at + 2; i < at + 6; ++i)
            if (i >= text.size() || !isHex(text[i]))
                return false;
        return true;
    default:
        return false;
    }
}

} // namespace

RequestScanner::State RequestScanner::scan(const QByteArray& aBuffer) {
    // The loop stops on the first state other than Incomplete, so fScanned ends just past the
    // closing bracket: for "{}x" it stops at 2, and the trailing x stays outside length().
    for (; fScanned < aBuffer.size() && fState == State::Incomplete; ++fScanned) {
        const char c = aBuffer[fScanned];
        if (fInString) {
            if (fEscaped)
                fEscaped = false;
            else if (c == '\\')
                fEscaped = true;
            else if (c == '"')
                fInString = false;
            continue;
        }
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (fDepth == 0 && !space && c != '{') {
            // A request is an object: anything else at the top, a string or an array
            // included, is refused at once rather than waited for.
            fState = State::Malformed;
            break;
        }
        switch (c) {
        case '"':
            fInString = true;
            break;
        case '{':
        case '[':
            ++fDepth;
            break;
        case '}':
        case ']':
            // Braces and brackets share one depth count, and only the return to zero ends the
            // request.
            if (--fDepth == 0)
                fState = State::Complete;
            break;
        default:
            break;
        }
    }
    return fState;
}

QString StrictRequestText(QStringView text) {
    QString out;
    out.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!inString) {
            inString = c == u'"';
            out += c;
        } else if (c == u'\\') {
            // A valid escape is copied with the character after it, so an escaped quote never ends
            // the string. Any other backslash is doubled: \q becomes \\q, and q is then copied as
            // itself.
            if (startsValidEscape(text, i)) {
                out += c;
                out += text[++i];
            } else {
                out += QStringLiteral("\\\\");
            }
        } else if (c == u'"') {
            inString = false;
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}
