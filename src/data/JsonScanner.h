#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

// Finds where a JSON value ends in a stream of bytes without parsing it, so a reader
// knows when an answer is whole. Works on UTF-8 and on 8-bit code pages alike: every
// byte that matters (quotes, backslash, brackets) is ASCII.
class JsonScanner {
public:
    enum class State {
        Empty,    // nothing but white space so far
        Inside,   // an object, array or string has begun and not yet ended
        Complete, // one object, array or string has ended
        Unframed, // the text starts with something else: its end cannot be told
    };

    // Scans more bytes; returns how many were taken. Fewer than given only when the
    // value completed inside them: the rest lies after the value.
    qsizetype feed(QByteArrayView bytes);
    State state() const { return fState; }
    bool complete() const { return fState == State::Complete; }
    void reset() { *this = JsonScanner(); }

private:
    State fState = State::Empty;
    qsizetype fDepth = 0;
    bool fInString = false;
    bool fEscaped = false;
};

// Cuts a stream into whole JSON objects or arrays, for a connection without framing.
// Bytes before a value that cannot start one are dropped.
class JsonStreamSplitter {
public:
    explicit JsonStreamSplitter(qsizetype aMaxValueSize);

    // The values that the new bytes complete, in order.
    std::vector<QByteArray> feed(QByteArrayView bytes);
    qsizetype pending() const { return fPending.size(); }

private:
    // False when no value starts in what is pending.
    bool dropToNextValueStart();

    qsizetype fMaxValueSize;
    QByteArray fPending;
    qsizetype fScanned = 0;
    JsonScanner fScanner;
};
