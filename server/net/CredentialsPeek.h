#pragma once

#include <QByteArrayView>
#include <QString>

// The API login and key at the start of a request that is still arriving: terminals write
// them first, so the caller can be checked before the rest of a large request is taken in.
struct PeekedCredentials {
    enum class State {
        Found,    // both arrived
        NeedMore, // what arrived ends before both did
        Absent,   // the request does not start with them
    };
    State state = State::NeedMore;
    QString login;
    QString key;
};

// Looks at the leading scalar members of the request's object only.
PeekedCredentials PeekCredentials(QByteArrayView aBytes);
