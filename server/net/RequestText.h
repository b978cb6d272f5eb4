#pragma once

#include <QByteArray>
#include <QString>

// Finds the end of one JSON request that may arrive in pieces. Works on the UTF-8 bytes
// (multi-byte characters never contain the bytes it looks at) and scans each byte once.
class RequestScanner {
public:
    enum class State { Incomplete, Complete, Malformed };

    // Scans what was appended to aBuffer since the last call.
    State scan(const QByteArray& aBuffer);
    // Bytes up to and including the request's closing bracket, once complete.
    qsizetype length() const { return fScanned; }

private:
    State fState = State::Incomplete;
    qsizetype fScanned = 0;
    int fDepth = 0;
    bool fInString = false;
    bool fEscaped = false;
};

// Terminals escape only the double quote inside strings and write backslashes and control
// characters as they are. This turns such text into strict JSON: a backslash that starts no
// valid escape stands for itself, and control characters inside strings are escaped.
QString StrictRequestText(QStringView text);
