/*
 * Hides secret JSON values with a character state machine whose state lasts between calls. feed
 * copies the input in runs, and step advances the state one character at a time. readString
 * records the start of each string so a secret key can be recognised, and skipString walks over a
 * hidden string's escapes. A string that matches a secret key and is followed by a colon puts the
 * next value into a hidden state. RedactSecrets bypasses the machine when no secret name occurs
 * anywhere in the text.
 */
#include "api/LogRedactor.h"

#include <array>

namespace {

const QLatin1StringView kHidden("\"***\"");
const std::array<QLatin1StringView, 4> kSecrets = {
    QLatin1StringView("api_app_key"), QLatin1StringView("password"), QLatin1StringView("pin"),
    QLatin1StringView("chip")};

bool isSecretKey(QStringView key) {
    for (const auto secret : kSecrets)
        if (key == secret)
            return true;
    return false;
}

bool mentionsSecretKey(QStringView text) {
    for (const auto secret : kSecrets)
        if (text.contains(secret))
            return true;
    return false;
}

bool isWhiteSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

// Copies the text in runs and leaves out the hidden values, so long answers stay cheap to log.
QString TLogRedactor::feed(QStringView input) {
    QString out;
    out.reserve(input.size());
    const bool startsHidden = fState == State::SecretString || fState == State::SecretNested ||
                              fState == State::SecretScalar;
    qsizetype shown = startsHidden ? -1 : 0; // start of the run being copied; -1 inside a value
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        // At the value's first non-blank character, the run copied so far is flushed and "***" is
        // written once. The value's kind is chosen from that character: a string's quote or a
        // bracket is consumed here, while a scalar's first character still goes through step.
        if (fState == State::ValueStart && !isWhiteSpace(c)) {
            out += input.sliced(shown, i - shown);
            out += kHidden;
            shown = -1;
            fState = c == u'"'                ? State::SecretString
                     : c == u'{' || c == u'[' ? State::SecretNested
                                              : State::SecretScalar;
            fDepth = 1;
            fNestedInString = false;
            if (fState != State::SecretScalar)
                continue;
        }
        // A scalar ends at the character after it; a string or a nested value at its last.
        const bool scalar = fState == State::SecretScalar;
        // A scalar's terminator is not part of the value, so the run restarts at it: "pin":12,
        // becomes "pin":"***",. A closing quote or bracket belongs to the hidden value, so the run
        // restarts after it.
        if (step(c))
            shown = scalar ? i : i + 1;
    }
    // A piece that ends inside a hidden value copies nothing more; the next feed starts with shown
    // at -1 and resumes copying once step reports the end.
    if (shown >= 0)
        out += input.sliced(shown);
    return out;
}

// Only Text and AfterString can open a string. AfterString lets blanks through, so "pin" : 1 is
// still caught; any other character but a colon after a secret key falls back to Text.
bool TLogRedactor::step(QChar c) {
    switch (fState) {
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
        // Brackets inside strings of a hidden nested value do not count: {"a":"}"} ends only at
        // its final brace, when fDepth returns to 0.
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
        if (c == u',' || c == u'}' || c == u']' || isWhiteSpace(c)) {
            fState = State::Text;
            return true;
        }
        return false;
    }
    return false;
}

// Backslashes and escaped characters are stored as written, so a key spelled with escapes is
// compared as written. A string longer than fKey still counts its length, and that length alone
// rules it out as a secret key.
void TLogRedactor::readString(QChar c) {
    if (fEscaped) {
        fEscaped = false;
    } else if (c == u'\\') {
        fEscaped = true;
    } else if (c == u'"') {
        fSecretKey = fKeyLength < qsizetype(fKey.size()) &&
                     isSecretKey(QStringView(fKey.data(), fKeyLength));
        fState = State::AfterString;
        return;
    }
    if (fKeyLength < qsizetype(fKey.size()))
        fKey[fKeyLength] = c.unicode();
    ++fKeyLength;
}

// A backslash makes the next character be skipped whatever it is, so \" never closes the string.
bool TLogRedactor::skipString(QChar c) {
    if (fEscaped)
        fEscaped = false;
    else if (c == u'\\')
        fEscaped = true;
    else
        return c == u'"';
    return false;
}

// mentionsSecretKey is a substring test and only serves as a shortcut: text containing "pinned"
// still runs through the machine, which compares whole keys.
QString RedactSecrets(const QString& text) {
    if (!mentionsSecretKey(text))
        return text;
    TLogRedactor redactor;
    return redactor.feed(text);
}
