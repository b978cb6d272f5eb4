/*
 * Finds where one JSON value ends in bytes that arrive in pieces, and cuts a stream into such
 * values. JsonScanner keeps its depth, string and escape state between calls to feed.
 * JsonStreamSplitter gathers bytes in fPending and drops everything before the next "{" or "[". It
 * feeds the scanner only the bytes past fScanned, then cuts off each completed value and resets
 * the scanner for the next.
 */
#include "data/JsonScanner.h"

#include <algorithm>

namespace {
bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

qsizetype JsonScanner::feed(QByteArrayView bytes) {
    qsizetype i = 0;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (fState) {
        case State::Complete:
            // Once complete, the scanner takes no more bytes until it is reset.
            return i;
        case State::Unframed:
            return bytes.size();
        case State::Empty:
            if (isWhiteSpace(c))
                continue;
            if (c == '{' || c == '[') {
                // A top-level string starts with fInString set and depth 0, so its closing quote
                // completes it: "ab" returns 4.
                fDepth = 1;
            } else if (c == '"') {
                fInString = true;
            } else {
                fState = State::Unframed;
                return bytes.size();
            }
            fState = State::Inside;
            continue;
        case State::Inside:
            break;
        }
        if (fInString && !fEscaped && c != '"' && c != '\\') {
            // The inside of a long string needs no look at each character.
            i = std::find_if(bytes.begin() + i, bytes.end(),
                             [](char b) { return b == '"' || b == '\\'; }) -
                bytes.begin() - 1;
            continue;
        }
        if (fInString) {
            if (fEscaped)
                fEscaped = false;
            else if (c == '\\')
                fEscaped = true;
            else if (c == '"')
                fInString = false;
        } else if (c == '"') {
            fInString = true;
        } else if (c == '{' || c == '[') {
            ++fDepth;
        } else if (c == '}' || c == ']') {
            --fDepth;
        } else {
            continue;
        }
        // For {"a":[1]}, depth goes 1, 2, 1, 0, and the "}" at index 8 returns 9.
        if (!fInString && fDepth == 0) {
            fState = State::Complete;
            return i + 1;
        }
    }
    return i;
}

JsonStreamSplitter::JsonStreamSplitter(qsizetype aMaxValueSize) : fMaxValueSize(aMaxValueSize) {}

// Whatever lies before a value's "{" or "[" is dropped byte by byte, the same however the
// bytes were cut into pieces: a stray quote in dropped bytes never starts a value.
std::vector<QByteArray> JsonStreamSplitter::feed(QByteArrayView bytes) {
    std::vector<QByteArray> values;
    fPending.append(bytes);
    while (fScanned < fPending.size()) {
        if (fScanned == 0 && !dropToNextValueStart())
            break;
        fScanned += fScanner.feed(QByteArrayView(fPending).sliced(fScanned));
        if (fScanner.complete()) {
            values.push_back(fPending.left(fScanned));
            fPending.remove(0, fScanned);
            fScanned = 0;
            fScanner.reset();
        }
    }
    // Checked after complete values were cut off, so only an unfinished value is dropped, together
    // with its scanner state.
    if (fPending.size() > fMaxValueSize) { // a value that never ends must not grow forever
        fPending.clear();
        fScanned = 0;
        fScanner.reset();
    }
    return values;
}

bool JsonStreamSplitter::dropToNextValueStart() {
    qsizetype start = 0;
    while (start < fPending.size() && fPending[start] != '{' && fPending[start] != '[')
        ++start;
    fPending.remove(0, start);
    return !fPending.isEmpty();
}
