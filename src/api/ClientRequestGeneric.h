#pragma once

#include "api/ClientRequest.h"

// Any method with the keys given: for diagnostics, through the same envelope, transport and
// answer judging as the terminal's own requests.
class TClientRequestGeneric : public TClientRequest {
public:
    explicit TClientRequestGeneric(const QString& aMethod);

    // A key after the envelope: a text, or a nested array or object.
    void Add(const QString& aKey, JsonValue aValue);
    bool Execute();
    QByteArray RequestData() const;

    QString Method;
    struct TResponse : TResponseStatus {
        QString Answer; // as received, decoded from the system code page
    } Response;

private:
    JsonValue fPairs = JsonValue::object();
};
