/*
 * Hides secret JSON values before logging. RedactSecrets first scans for a quoted secret key and
 * hands back the input untouched when there is none. Otherwise a fresh TLogRedactor runs a
 * character state machine: a string's text goes into fKey, and a colon after a string that names a
 * secret leads to ValueStart. The value's first non-space character then decides how its end is
 * found, while "***" stands in its place. The state lives in the members, so one redactor fed
 * successive chunks carries an open string or hidden value across the boundary.
 */
#include "core/LogRedactor.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

const std::array<QLatin1StringView, 4> kSecrets = {
    QLatin1StringView("api_app_key"), QLatin1StringView("password"), QLatin1StringView("pin"),
    QLatin1StringView("chip")};

bool isSecretKey(QStringView key) {
    for (const auto secret : kSecrets)
        if (key == secret)
            return true;
    return false;
}

// The next quote at or after `from`, or `end`; memchr and Qt's search are vectorised.
const char* findQuote(const char* from, const char* end) {
    const void* quote = std::memchr(from, '"', size_t(end - from));
    return quote ? static_cast<const char*>(quote) : end;
}

const char16_t* findQuote(const char16_t* from, const char16_t* end) {
    const qsizetype at = QStringView(from, end).indexOf(u'"');
    return at < 0 ? end : from + at;
}

// Whether a string of the text is exactly a secret key: only such a text needs the redactor.
// One pass over the quotes, so that the long answers without secrets stay cheap.
template <class Char> bool quotesSecretKey(const Char* text, qsizetype size) {
    const Char* end = text + size;
    for (const Char* quote = findQuote(text, end); quote != end;
         quote = findQuote(quote + 1, end)) {
        // For "pin" the length is 3: the size test makes sure quote[4] exists before it is read as
        // the closing quote. A string value equal to a key also passes here; the state machine
        // then decides.
        for (const auto secret : kSecrets) {
            const qsizetype length = secret.size();
            if (end - quote > length + 1 && quote[length + 1] == Char('"') &&
                std::equal(secret.begin(), secret.end(), quote + 1,
                           [](char a, Char b) { return Char(a) == b; }))
                return true;
        }
    }
    return false;
}

bool isWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

char16_t unit(char16_t c) {
    return c;
}

char16_t unit(char c) {
    return static_cast<unsigned char>(c);
}

void appendRun(QString& out, const char16_t* run, qsizetype size) {
    out.append(QStringView(run, size));
}

void appendRun(QByteArray& out, const char* run, qsizetype size) {
    out.append(run, size);
}

void appendHidden(QString& out) {
    out += QLatin1StringView("\"***\"");
}

void appendHidden(QByteArray& out) {
    out += "\"***\"";
}

} // namespace

QString TLogRedactor::feed(QStringView text) {
    QString out;
    feedInto(text.utf16(), text.size(), out);
    return out;
}

QByteArray TLogRedactor::feed(QByteArrayView text) {
    QByteArray out;
    feedInto(text.data(), text.size(), out);
    return out;
}

// Copies the text in runs and leaves out the hidden values, so long answers stay cheap to log.
template <class Char, class Out>
void TLogRedactor::feedInto(const Char* input, qsizetype size, Out& out) {
    out.reserve(size);
    // A chunk that begins inside a value left open by the previous chunk shows nothing until that
    // value ends.
    const bool startsHidden = fState == State::SecretString || fState == State::SecretNested ||
                              fState == State::SecretScalar;
    qsizetype shown = startsHidden ? -1 : 0; // start of the run being copied; -1 inside a value
    for (qsizetype i = skipPlain(input, 0, size); i < size; i = skipPlain(input, i + 1, size)) {
        const char16_t c = unit(input[i]);
        if (fState == State::ValueStart && !isWhiteSpace(c)) {
            // The key, colon and any spaces before the value are copied first, then the mask:
            // "pin": 1234 becomes "pin": "***".
            appendRun(out, input + shown, i - shown);
            appendHidden(out);
            shown = -1;
            fState = c == u'"'                ? State::SecretString
                     : c == u'{' || c == u'[' ? State::SecretNested
                                              : State::SecretScalar;
            fDepth = 1;
            fNestedInString = false;
            // The opening quote or bracket is consumed here. A scalar's first character goes on to
            // step, since a scalar may end at any character.
            if (fState != State::SecretScalar)
                continue;
        }
        // A scalar ends at the character after it; a string or a nested value at its last.
        const bool scalar = fState == State::SecretScalar;
        // A scalar's terminator, such as the comma in "pin":12,"a", is shown again. A string's
        // closing quote or a nested value's last bracket is hidden with the value.
        if (step(c))
            shown = scalar ? i : i + 1;
    }
    // Inside a hidden value nothing is flushed at the end, and the next chunk starts hidden.
    if (shown >= 0)
        appendRun(out, input + shown, size - shown);
}

// Outside strings only a quote matters; inside one, only its end or an escape.
template <class Char>
qsizetype TLogRedactor::skipPlain(const Char* input, qsizetype from, qsizetype size) {
    // In Text only a quote changes the state, so everything before the next quote is copied
    // without being stepped.
    if (fState == State::Text)
        return findQuote(input + from, input + size) - input;
    if (fState != State::String || fEscaped)
        return from;
    const Char* end = std::find_if(input + from, input + size,
                                   [](Char c) { return c == Char('"') || c == Char('\\'); });
    const qsizetype to = end - input;
    // Units past fKey's twelve are counted but not stored. fKeyLength then reaches 12, which
    // readString treats as no secret key, so a key must be shorter than twelve units.
    const qsizetype room = std::max<qsizetype>(0, qsizetype(fKey.size()) - fKeyLength);
    for (qsizetype i = 0; i < std::min(room, to - from); ++i)
        fKey[fKeyLength + i] = unit(input[from + i]);
    fKeyLength += to - from;
    return to;
}

bool TLogRedactor::step(char16_t c) {
    switch (fState) {
    // A quote opens a string whose text is collected afresh. After a string, spaces keep waiting;
    // a colon after a secret key leads to ValueStart, and any other character returns to Text.
    case State::Text:
    case State::AfterString:
        if (c == u'"') {
            fState = State::String;
            fKeyLength = 0;
        } else if (!(fState == State::AfterString && isWhiteSpace(c))) {
            fState = fState == State::AfterString && c == u':' && fSecretKey ? State::ValueStart
                                                                             : State::Text;
        }
        return false;
    case State::String:
        readString(c);
        return false;
    case State::ValueStart:
        return false;
    case State::SecretString:
        if (!skipString(c))
            return false;
        fState = State::Text;
        return true;
    case State::SecretNested:
        // Quoted text inside the nested value is skipped so its brackets do not count. fDepth
        // counts braces and brackets together, and the value ends when it falls back to zero.
        if (fNestedInString) {
            fNestedInString = !skipString(c);
        } else if (c == u'"') {
            fNestedInString = true;
        } else if (c == u'{' || c == u'[') {
            ++fDepth;
        } else if ((c == u'}' || c == u']') && --fDepth == 0) {
            fState = State::Text;
            return true;
        }
        return false;
    case State::SecretScalar:
        // The character that ends a scalar is not part of it; feedInto shows it again.
        if (c == u',' || c == u'}' || c == u']' || isWhiteSpace(c)) {
            fState = State::Text;
            return true;
        }
        return false;
    }
    return false;
}

void TLogRedactor::readString(char16_t c) {
    if (fEscaped) {
        fEscaped = false;
    } else if (c == u'\\') {
        fEscaped = true;
    } else if (c == u'"') {
        // Only a string that fitted wholly in fKey can be a key. A backslash and the unit it
        // escapes are both stored as read.
        fSecretKey = fKeyLength < qsizetype(fKey.size()) &&
                     isSecretKey(QStringView(fKey.data(), fKeyLength));
        fState = State::AfterString;
        return;
    }
    if (fKeyLength < qsizetype(fKey.size()))
        fKey[fKeyLength] = c;
    ++fKeyLength;
}

bool TLogRedactor::skipString(char16_t c) {
    if (fEscaped)
        fEscaped = false;
    else if (c == u'\\')
        fEscaped = true;
    else
        return c == u'"';
    return false;
}

// A new redactor for each call, so no state carries over between calls, unlike feeding one
// TLogRedactor in pieces.
QString RedactSecrets(const QString& text) {
    if (!quotesSecretKey(QStringView(text).utf16(), text.size()))
        return text;
    TLogRedactor redactor;
    return redactor.feed(QStringView(text));
}

QByteArray RedactSecrets(const QByteArray& text) {
    if (!quotesSecretKey(text.constData(), text.size()))
        return text;
    TLogRedactor redactor;
    return redactor.feed(QByteArrayView(text));
}
