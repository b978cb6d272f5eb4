// A display's HTTP request as the display port reads it: in one piece and in two, then routed
// and its body read as the cook's actions read it.
#include "FuzzTarget.h"
#include "display/DisplayRoute.h"
#include "display/HttpRequest.h"

#include <QByteArray>

FUZZ_TARGET(display_request) {
    if (aSize == 0)
        return 0;
    // The first byte says where the network cuts the rest in two.
    const QByteArray bytes(reinterpret_cast<const char*>(aData) + 1, qsizetype(aSize) - 1);
    const qsizetype cut = bytes.isEmpty() ? 0 : aData[0] % bytes.size();

    HttpRequest whole;
    const HttpRequest::State state = whole.feed(bytes);
    HttpRequest pieces;
    pieces.feed(bytes.left(cut));
    pieces.feed(bytes.mid(cut));
    if (state == HttpRequest::State::Refused) {
        const int status = whole.refusal();
        FUZZ_CHECK(status == 400 || status == 411 || status == 413 || status == 431);
        return 0;
    }
    if (state != HttpRequest::State::Complete)
        return 0;
    // What arrives after a whole request is not read: two pieces make the same request.
    FUZZ_CHECK(pieces.state() == HttpRequest::State::Complete);
    FUZZ_CHECK(pieces.method() == whole.method() && pieces.path() == whole.path() &&
               pieces.body() == whole.body());
    FUZZ_CHECK(whole.body().size() <= HttpRequest::kMaxBody);

    const DisplayRoute route = RouteOf(whole.method(), whole.path());
    if (route.kind != DisplayRoute::Kind::NotFound && route.kind != DisplayRoute::Kind::Asset)
        FUZZ_CHECK(IsStationName(route.station));
    return 0;
}
