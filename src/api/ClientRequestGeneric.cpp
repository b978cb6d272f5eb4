/*
 * Sends any method by name, with the caller's pairs added after the envelope. The envelope's key
 * order is chosen from the method name, and the raw answer text is kept in Response.Answer.
 */
#include "api/ClientRequestGeneric.h"

TClientRequestGeneric::TClientRequestGeneric(const QString& aMethod) : Method(aMethod) {}

void TClientRequestGeneric::Add(const QString& aKey, JsonValue aValue) {
    fPairs.add(aKey, std::move(aValue));
}

QByteArray TClientRequestGeneric::RequestData() const {
    // For example, "Timeline" gets NoVersion and "UsersList" gets its own order; any other name
    // gets Standard.
    const KeyOrder order = Method == u"UsersList"                           ? KeyOrder::UsersList
                           : Method == u"BonPrint" || Method == u"Timeline" ? KeyOrder::NoVersion
                                                                            : KeyOrder::Standard;
    JsonValue request = Envelope(Method, order);
    for (const JsonMember& member : fPairs.members())
        request.add(member.key.toString(), member.value);
    return RequestText(request);
}

bool TClientRequestGeneric::Execute() {
    // These three methods also accept the string "true" as their status.
    const bool lenient = Method == u"ListProductsInDesk" || Method == u"StornoProductInDesk" ||
                         Method == u"ProductsList";
    Response.Answer.clear();
    Call call;
    call.Build = [this] { return RequestData(); };
    call.Read = [this, lenient](const QString& answer) {
        // The text is stored before ReadAnswer, so it is kept even when parsing throws.
        Response.Answer = answer;
        ReadAnswer(answer, Response,
                   lenient ? StatusReader::LiteralOrString : StatusReader::Literal, {});
    };
    return Run(Response, call);
}
