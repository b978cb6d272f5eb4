/*
 * Keeps one entry per open display event stream and writes Server-Sent Events to each. open sends
 * the response headers, then either a full snapshot or only the events the page lacks; after that
 * stationsChanged pushes each station's new events from DisplayStore, and a one-second timer sends
 * heartbeats to every stream. A Stream's sent number is its only progress: the snapshot's seq sets
 * it and each written event advances it. A stream leaves the list when its socket disconnects or
 * when closeAll empties the list.
 */
#include "display/EventStreams.h"

#include "core/Clock.h"
#include "kitchen/KitchenBoard.h"
#include "kitchen/TicketJson.h"
#include "storage/Database.h"

#include <QTcpSocket>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Formats one event in the text/event-stream framing: name ticket, data {...} and id 7 give "id:
// 7\nevent: ticket\ndata: {...}\n\n". Without an id, the browser keeps its last event id as it
// was, which heartbeats rely on.
QByteArray sseEvent(QByteArrayView aName, const QString& aData, std::optional<int> aId = {}) {
    QByteArray bytes;
    if (aId)
        bytes += "id: " + QByteArray::number(*aId) + '\n';
    return bytes + "event: " + aName.toByteArray() + "\ndata: " + aData.toUtf8() + "\n\n";
}

} // namespace

EventStreams::EventStreams(Database& aDatabase, QMap<QString, AgeLimits> aTimes, QObject* aParent)
    : QObject(aParent), fDatabase(aDatabase), fTimes(std::move(aTimes)) {
    fHeartbeat.setInterval(kHeartbeatMs);
    connect(&fHeartbeat, &QTimer::timeout, this, &EventStreams::heartbeat);
    fHeartbeat.start();
}

EventStreams::~EventStreams() {
    closeAll();
}

void EventStreams::open(QTcpSocket* aSocket, const QString& aStation, std::optional<int> aAfter) {
    // The connection is tied to this object; on disconnect the entry is erased and the socket
    // deleted later.
    connect(aSocket, &QTcpSocket::disconnected, this, [this, aSocket] { drop(aSocket); });
    // retry: 1000 tells the browser to reconnect one second after the stream breaks.
    aSocket->write("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n"
                   "Cache-Control: no-store\r\nConnection: keep-alive\r\n\r\nretry: 1000\n\n");
    // Starts at -1 when no number came; sendSnapshot or sendEventsAfter then sets it.
    fStreams.push_back({aSocket, aStation, aAfter.value_or(-1)});
    Stream& stream = fStreams.back();
    // Held while lastSeq is compared and the snapshot or the events are built.
    Transaction reading(fDatabase, Transaction::Kind::Reading);
    // A number this server never gave (another database) is answered like a new page.
    if (!aAfter || *aAfter > DisplayStore(fDatabase).lastSeq(aStation))
        sendSnapshot(stream);
    else
        sendEventsAfter(stream);
}

void EventStreams::stationsChanged(const QStringList& aStations) {
    // One transaction covers all the streams, so every page of a station is sent the same events.
    Transaction reading(fDatabase, Transaction::Kind::Reading);
    for (Stream& stream : fStreams)
        if (aStations.contains(stream.station))
            sendEventsAfter(stream);
}

bool EventStreams::live(const QString& aStation) const {
    return std::any_of(fStreams.begin(), fStreams.end(),
                       [&](const Stream& stream) { return stream.station == aStation; });
}

// The list is emptied before any socket is aborted. Disconnecting from this first keeps drop from
// running for these sockets.
void EventStreams::closeAll() {
    std::vector<Stream> streams;
    streams.swap(fStreams);
    for (const Stream& stream : streams) {
        stream.socket->disconnect(this);
        stream.socket->abort();
        stream.socket->deleteLater();
    }
}

void EventStreams::sendSnapshot(Stream& aStream) {
    JsonValue snapshot = KitchenBoard(fDatabase, Clock::Now()).snapshot(aStream.station);
    // The snapshot's seq becomes the starting point for sendEventsAfter, so events already folded
    // into the snapshot are not sent again.
    aStream.sent = snapshot.find(u"seq")->text().toInt();
    const AgeLimits limits = AgeLimitsOf(aStream.station, fTimes);
    snapshot.add(u"warnMinutes"_s, JsonValue::number(QString::number(limits.warnMinutes)));
    snapshot.add(u"lateMinutes"_s, JsonValue::number(QString::number(limits.lateMinutes)));
    snapshot.add(u"now"_s, JsonValue::number(QString::number(DisplayMoment(Clock::Now()))));
    // Giving the snapshot the id makes it the browser's last event id as well.
    write(aStream, sseEvent("snapshot", snapshot.toJson(), aStream.sent));
}

void EventStreams::sendEventsAfter(Stream& aStream) {
    QByteArray bytes;
    for (const DisplayEvent& e :
         DisplayStore(fDatabase).eventsAfter(aStream.station, aStream.sent)) {
        bytes += sseEvent("ticket", e.body, e.seq);
        // Advanced per event, so the next call sends only newer ones: sent 7 with events 8 and 9
        // leaves 9.
        aStream.sent = e.seq;
    }
    if (!bytes.isEmpty())
        write(aStream, bytes);
}

void EventStreams::write(Stream& aStream, const QByteArray& aBytes) {
    aStream.socket->write(aBytes);
    // Later: the streams may be in a loop now.
    if (aStream.socket->bytesToWrite() > kMaxUnsent)
        QMetaObject::invokeMethod(aStream.socket, &QTcpSocket::abort, Qt::QueuedConnection);
}

void EventStreams::heartbeat() {
    // Built once and written to every stream, without an id.
    const QString now = u"{\"now\":"_s + QString::number(DisplayMoment(Clock::Now())) + u'}';
    for (Stream& stream : fStreams)
        write(stream, sseEvent("heartbeat", now));
}

void EventStreams::drop(QTcpSocket* aSocket) {
    std::erase_if(fStreams, [aSocket](const Stream& stream) { return stream.socket == aSocket; });
    aSocket->deleteLater();
}
