/*
 * A fixed-capacity text held as Windows-1250 bytes: every assignment encodes the text and cuts it
 * to N bytes, and reading decodes it back to QString. Comparison with a QString also works on
 * encoded bytes.
 */
#pragma once

#include "platform/Cp1250.h"

#include <QByteArray>
#include <QString>

// A fixed-capacity text: Windows-1250 bytes cut at N on every assignment,
// read back as QString.
template <int N> class ShortString {
public:
    static constexpr int Capacity = N;

    ShortString() = default;
    explicit ShortString(QStringView text) { assign(text); }
    explicit ShortString(const QString& text) { assign(text); }

    ShortString& operator=(QStringView text) {
        assign(text);
        return *this;
    }
    ShortString& operator=(const QString& text) {
        assign(text);
        return *this;
    }
    // Copying from another capacity cuts at this one.
    template <int M> ShortString& operator=(const ShortString<M>& other) {
        // The bytes are copied as they are, without decoding and re-encoding; a ShortString<30>
        // holding 30 bytes keeps its first 10 in a ShortString<10>.
        fBytes = other.bytes().left(N);
        return *this;
    }

    QString str() const { return cp1250::decode(fBytes); }
    operator QString() const { return str(); }
    const QByteArray& bytes() const { return fBytes; }
    bool isEmpty() const { return fBytes.isEmpty(); }
    void clear() { fBytes.clear(); }

    friend bool operator==(const ShortString& a, const ShortString& b) = default;
    friend bool operator==(const ShortString& a, QStringView b) {
        // b is encoded but not cut, so a text longer than N bytes never equals a value that was
        // cut to N.
        return a.fBytes == cp1250::encode(b);
    }
    friend bool operator==(const ShortString& a, const QString& b) { return a == QStringView(b); }

private:
    void assign(QStringView text) {
        fBytes = cp1250::encode(text);
        // The cut counts bytes, and in this single-byte code page each character is one byte.
        if (fBytes.size() > N)
            fBytes.truncate(N);
    }

    QByteArray fBytes;
};
