// A request as the server reads it: its end found in bytes that arrive in two pieces, the
// lenient text of the terminals made strict, the JSON parsed, the envelope and a desk's
// content read as the handlers read them.
#include "FuzzTarget.h"
#include "handlers/ContentReader.h"
#include "net/RequestText.h"
#include "protocol/JsonFields.h"
#include "protocol/RequestError.h"

#include <QByteArray>

namespace {

RequestScanner::State ScanInPieces(const QByteArray& aBytes, qsizetype aCut, qsizetype& aLength) {
    RequestScanner scanner;
    QByteArray buffer = aBytes.left(aCut);
    RequestScanner::State state = scanner.scan(buffer);
    if (state == RequestScanner::State::Incomplete) {
        buffer = aBytes;
        state = scanner.scan(buffer);
    }
    aLength = scanner.length();
    return state;
}

template <class Read> void Refusable(Read&& aRead) {
    try {
        aRead();
    } catch (const RequestError& refused) {
        FUZZ_CHECK(!refused.message().isEmpty());
    }
}

void ReadAsHandlers(const JsonValue& aRequest) {
    const JsonFields f(aRequest);
    Refusable([&] { f.text(u"method", QString()); });
    Refusable([&] { f.text(u"device_id"); });
    Refusable([&] { f.storedText(u"name"); });
    Refusable([&] { f.storedText(u"note", QString(), 100); });
    Refusable([&] { f.integer(u"id"); });
    Refusable([&] { f.integer(u"created_by", 0); });
    Refusable([&] { f.decimal(u"value"); });
    Refusable([&] { f.decimalIn(u"count", 0, -1000, 1000); });
    Refusable([&] { f.flag(u"to_warehouse"); });
    Refusable([&] { f.dateTime(u"created", 0); });
    Refusable([&] { ReadItems(f.array(u"items")); });
    Refusable([&] { ReadDiscounts(f.array(u"discounts")); });
}

} // namespace

FUZZ_TARGET(server_request) {
    if (aSize == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(aData) + 1, qsizetype(aSize - 1));
    const qsizetype cut = qsizetype(aData[0]) * (bytes.size() + 1) / 256;

    RequestScanner whole;
    const RequestScanner::State state = whole.scan(bytes);
    qsizetype length = 0;
    FUZZ_CHECK(ScanInPieces(bytes, cut, length) == state);
    if (state != RequestScanner::State::Complete)
        return 0;
    FUZZ_CHECK(length == whole.length() && length > 0 && length <= bytes.size());
    FUZZ_CHECK(bytes[length - 1] == '}' || bytes[length - 1] == ']');

    const QString sent = QString::fromUtf8(bytes.left(length));
    const QString strict = StrictRequestText(sent);
    // Text that is strict JSON already reads the same after it.
    if (const std::optional<JsonValue> asSent = JsonValue::parse(sent)) {
        const std::optional<JsonValue> asStrict = JsonValue::parse(strict);
        FUZZ_CHECK(asStrict && asStrict->toJson() == asSent->toJson());
    }
    const std::optional<JsonValue> request = JsonValue::parse(strict);
    if (request && request->isObject())
        ReadAsHandlers(*request);
    return 0;
}
