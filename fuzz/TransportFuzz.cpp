// The terminal's transport: where an answer ends in bytes that arrive in pieces, the
// splitting of the notification stream, and the code page between bytes and text.
#include "FuzzTarget.h"
#include "data/JsonScanner.h"
#include "platform/Cp1250.h"

#include <QByteArray>
#include <QString>
#include <algorithm>

namespace {

constexpr qsizetype kRoomForAll = qsizetype(1) << 30;
constexpr qsizetype kSmallRoom = 64;

// The first byte says where the rest is cut in two, as two reads of a socket would give it.
qsizetype CutPoint(const uint8_t* aData, size_t aSize, qsizetype aLength) {
    return aSize == 0 ? 0 : qsizetype(aData[0]) * (aLength + 1) / 256;
}

void CheckScanner(QByteArrayView aBytes, qsizetype aCut) {
    JsonScanner whole;
    const qsizetype takenWhole = whole.feed(aBytes);
    JsonScanner pieces;
    qsizetype takenPieces = pieces.feed(aBytes.first(aCut));
    if (takenPieces == aCut)
        takenPieces += pieces.feed(aBytes.sliced(aCut));
    FUZZ_CHECK(whole.state() == pieces.state());
    FUZZ_CHECK(takenWhole <= aBytes.size());
    if (whole.complete()) {
        // The value ends where both saw it end, on a closing bracket or quote.
        FUZZ_CHECK(takenWhole == takenPieces);
        const char last = aBytes[takenWhole - 1];
        FUZZ_CHECK(last == '}' || last == ']' || last == '"');
    }
}

void CheckSplitter(QByteArrayView aBytes, qsizetype aCut) {
    // Room for any input: how the bytes arrive does not change the values cut from them.
    JsonStreamSplitter whole(kRoomForAll);
    const std::vector<QByteArray> valuesWhole = whole.feed(aBytes);
    JsonStreamSplitter pieces(kRoomForAll);
    std::vector<QByteArray> valuesPieces = pieces.feed(aBytes.first(aCut));
    for (QByteArray& value : pieces.feed(aBytes.sliced(aCut)))
        valuesPieces.push_back(std::move(value));
    FUZZ_CHECK(valuesWhole == valuesPieces);
    for (const QByteArray& value : valuesWhole)
        FUZZ_CHECK(!value.isEmpty());

    // Little room: what waits for its end never grows past it.
    JsonStreamSplitter small(kSmallRoom);
    for (qsizetype start = 0; start < aBytes.size(); start += 7) {
        small.feed(aBytes.sliced(start, std::min<qsizetype>(7, aBytes.size() - start)));
        FUZZ_CHECK(small.pending() <= kSmallRoom);
    }
}

void CheckCodePage(QByteArrayView aBytes) {
    const QString text = cp1250::decode(aBytes);
    FUZZ_CHECK(text.size() == aBytes.size());
    // Every byte comes back, but the unassigned ones, which read and write as "?".
    const QByteArray back = cp1250::encode(text);
    FUZZ_CHECK(back.size() == aBytes.size());
    for (qsizetype i = 0; i < back.size(); ++i)
        FUZZ_CHECK(back[i] == aBytes[i] || (text[i] == u'?' && back[i] == '?'));
    FUZZ_CHECK(cp1250::findUnmappable(text) == -1);

    // Any text (read as UTF-8 here) limited to the code page stays as it is when limited again.
    const QString unicode = QString::fromUtf8(aBytes);
    const QString limited = cp1250::limit(unicode);
    FUZZ_CHECK(cp1250::findUnmappable(limited) == -1);
    FUZZ_CHECK(cp1250::limit(limited) == limited);
    FUZZ_CHECK((cp1250::findUnmappable(unicode) == -1) == (limited == unicode));
}

} // namespace

FUZZ_TARGET(transport) {
    const QByteArrayView bytes =
        aSize == 0 ? QByteArrayView()
                   : QByteArrayView(reinterpret_cast<const char*>(aData) + 1, qsizetype(aSize - 1));
    const qsizetype cut = CutPoint(aData, aSize, bytes.size());
    CheckScanner(bytes, cut);
    CheckSplitter(bytes, cut);
    CheckCodePage(bytes);
    return 0;
}
