/*
 * Serves the kitchen and bar displays over plain HTTP on a port of their own. accept admits
 * connections within a total limit and a per-peer limit. read feeds each socket's bytes into an
 * HttpRequest until it is complete or refused. serve then dispatches on the route: static pages
 * and assets, an event stream handed to fStreams, board actions run in a transaction, or
 * statistics. A socket sits in fReading only while its request is being read; after that it
 * deletes itself on disconnect.
 */
#include "display/DisplayServer.h"

#include "ServerLog.h"
#include "core/Clock.h"
#include "display/DisplayRoute.h"
#include "kitchen/StationStatistics.h"
#include "storage/Database.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A status without an entry is sent with the 500 phrase.
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Internal Server Error";
    }
}

// Every answer but an event stream closes its connection.
void respond(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body,
             const QByteArray& headers = {}) {
    // Content-Length is always set. disconnectFromHost lets the written bytes go out before the
    // connection closes.
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) +
                  "\r\nContent-Type: " + type + "\r\n" + headers +
                  "Content-Length: " + QByteArray::number(body.size()) +
                  "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
                  "Connection: close\r\n\r\n" +
                  body);
    socket->disconnectFromHost();
}

void respondJson(QTcpSocket* socket, int status, const JsonValue& body) {
    respond(socket, status, "application/json; charset=utf-8", body.toJson().toUtf8());
}

void respondError(QTcpSocket* socket, int status, const QString& message) {
    JsonValue body = JsonValue::object();
    body.add(u"error"_s, message);
    respondJson(socket, status, body);
}

QByteArray resource(const QString& name) {
    QFile file(u":/display/"_s + name);
    // Files come from the Qt resource system under :/display/. A missing file gives an empty body,
    // which is still sent with status 200.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page's own script sends JSON; a form of another site cannot, and its scripts would be
// stopped by the browser before the request for want of our permission.
bool fromThePage(const HttpRequest& request) {
    if (!request.header("Content-Type").startsWith("application/json"))
        return false;
    const QByteArray origin = request.header("Origin");
    return origin.isEmpty() || origin == "http://" + request.header("Host");
}

std::optional<int> lastEventId(const HttpRequest& request) {
    // The header that a reconnecting EventSource sends wins over the "after" query item. A
    // missing, non-numeric or negative value gives nothing.
    QByteArray text = request.header("Last-Event-ID");
    if (text.isEmpty())
        text = QUrlQuery(request.query()).queryItemValue(u"after"_s).toLatin1();
    bool ok = false;
    const int seq = text.toInt(&ok);
    return ok && seq >= 0 ? std::optional(seq) : std::nullopt;
}

int positiveMember(const JsonValue& body, QStringView key) {
    const JsonValue* value = body.find(key);
    bool ok = false;
    // Only JSON numbers count, read through their text: 7 gives 7, while 1.5, 0, -3 or the string
    // "7" give 0.
    const int number = value && value->isNumber() ? value->text().toInt(&ok) : 0;
    return ok && number > 0 ? number : 0;
}

} // namespace

DisplayServer::DisplayServer(Database& aDatabase, QMap<QString, AgeLimits> aTimes,
                             Finished aFinished, QObject* aParent)
    : QObject(aParent), fDatabase(aDatabase), fFinished(std::move(aFinished)), fTimes(aTimes),
      fStreams(aDatabase, std::move(aTimes)) {
    connect(&fServer, &QTcpServer::newConnection, this, &DisplayServer::accept);
}

DisplayServer::~DisplayServer() {
    close();
}

bool DisplayServer::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (fServer.listen(address, port))
        return true;
    *error = fServer.errorString();
    return false;
}

void DisplayServer::close() {
    fServer.close();
    fStreams.closeAll();
    // Each socket is disconnected from this server before it is aborted, so the abort cannot call
    // release into the map being walked.
    for (QTcpSocket* socket : fReading.keys()) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    fReading.clear();
}

void DisplayServer::accept() {
    while (QTcpSocket* socket = fServer.nextPendingConnection()) {
        const QHostAddress peer = socket->peerAddress();
        const auto fromPeer =
            std::count_if(fReading.keyBegin(), fReading.keyEnd(),
                          [&](QTcpSocket* s) { return s->peerAddress() == peer; });
        // Only sockets still being read count toward the limits; event streams and answered
        // sockets are no longer in fReading.
        if (fReading.size() >= kMaxConnections || fromPeer >= kMaxPerPeer) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        fReading.insert(socket, HttpRequest());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { release(socket); });
        // The timer is parented to the socket, so it dies with it. It aborts only a socket still
        // being read, which ends a sender that is too slow after kRequestTimeoutMs.
        QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
            if (fReading.contains(socket))
                socket->abort();
        });
    }
}

void DisplayServer::read(QTcpSocket* socket) {
    auto found = fReading.find(socket);
    if (found == fReading.end())
        return;
    const HttpRequest::State state = found->feed(socket->readAll());
    if (state == HttpRequest::State::Incomplete)
        return;
    // Copied before erase, which frees the stored request.
    const HttpRequest request = *found;
    fReading.erase(found);
    // Drops the readyRead and release connections, so later bytes are ignored and deletion now
    // follows the disconnect.
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (state == HttpRequest::State::Refused)
        respondError(socket, request.refusal(), u"Neplatný požadavek"_s);
    else
        serve(socket, request);
}

void DisplayServer::serve(QTcpSocket* socket, const HttpRequest& request) {
    const DisplayRoute route = RouteOf(request.method(), request.path());
    switch (route.kind) {
    case DisplayRoute::Kind::Page:
        respond(socket, 200, "text/html; charset=utf-8", resource(u"display.html"_s));
        return;
    case DisplayRoute::Kind::Asset:
        respond(socket, 200,
                route.asset.endsWith(u".js") ? "text/javascript; charset=utf-8"
                                             : "text/css; charset=utf-8",
                resource(route.asset));
        return;
    case DisplayRoute::Kind::Events:
        // The limit is checked before the hand-over; beyond it the display gets 503 and the
        // connection closes.
        if (fStreams.count() >= kMaxStreams) {
            respondError(socket, 503, u"Příliš mnoho otevřených displejů"_s);
            return;
        }
        // From here the socket is left to fStreams, which resumes after the id from lastEventId,
        // if there is one.
        socket->disconnect(this);
        fStreams.open(socket, route.station, lastEventId(request));
        return;
    case DisplayRoute::Kind::Act:
        act(socket, route, request);
        return;
    case DisplayRoute::Kind::StatisticsPage:
        respond(socket, 200, "text/html; charset=utf-8", resource(u"statistics.html"_s));
        return;
    case DisplayRoute::Kind::StatisticsJson:
    case DisplayRoute::Kind::StatisticsCsv:
        statistics(socket, route);
        return;
    case DisplayRoute::Kind::MethodNotAllowed:
        respondError(socket, 405, u"Nepovolená metoda"_s);
        return;
    case DisplayRoute::Kind::NotFound:
        respondError(socket, 404, u"Stránka neexistuje"_s);
        return;
    }
}

void DisplayServer::act(QTcpSocket* socket, const DisplayRoute& route, const HttpRequest& request) {
    // A JSON request from a foreign Origin gets 403; any other Content-Type gets 415.
    if (!fromThePage(request)) {
        respondError(socket,
                     request.header("Content-Type").startsWith("application/json") ? 403 : 415,
                     u"Požadavek nepřišel ze stránky displeje"_s);
        return;
    }
    const std::optional<JsonValue> body = JsonValue::parse(QString::fromUtf8(request.body()));
    // A body that does not parse, or is not an object, counts as a missing ticket, and both get
    // 400.
    const int ticketId = body && body->isObject() ? positiveMember(*body, u"ticket") : 0;
    if (ticketId == 0) {
        respondError(socket, 400, u"Chybí číslo lístku"_s);
        return;
    }
    // The item is optional and 0 means none, but an item that is present with a bad value is
    // refused rather than ignored.
    const int itemId = body->contains(u"item") ? positiveMember(*body, u"item") : 0;
    if (body->contains(u"item") && itemId == 0) {
        respondError(socket, 400, u"Neplatné číslo položky"_s);
        return;
    }
    try {
        Transaction transaction(fDatabase);
        KitchenBoard board(fDatabase, Clock::Now());
        board.act(route.action, route.station, ticketId, itemId);
        transaction.commit();
        // Streams and the finish callback are told only after the commit, so an action that throws
        // before the commit notifies nobody.
        fStreams.stationsChanged(board.changedStations());
        if (fFinished)
            for (const DisplayTicketRow& ticket : board.finishedTickets())
                fFinished(ticket);
        JsonValue ok = JsonValue::object();
        ok.add(u"ok"_s, JsonValue::boolean(true));
        respondJson(socket, 200, ok);
    } catch (const BoardError& e) {
        respondError(socket, 409, e.message());
    } catch (const std::exception& e) {
        ServerLog(u"Chyba displeje "_s + route.station + u": "_s + QString::fromUtf8(e.what()));
        respondError(socket, 500, u"Chyba serveru, akce nebyla provedena"_s);
    }
}

// Today's tickets of the station, by the hour they were sent.
void DisplayServer::statistics(QTcpSocket* socket, const DisplayRoute& route) {
    const TDateTime now = Clock::Now();
    // For example, the bar's late limit is 8 minutes unless set, and other stations' is 15.
    const int late = AgeLimitsOf(route.station, fTimes).lateMinutes;
    std::vector<HourStatistics> hours;
    {
        Transaction reading(fDatabase, Transaction::Kind::Reading);
        const DisplayStore store(fDatabase);
        std::vector<SentTicket> tickets;
        for (const DisplayTicketRow& ticket :
             store.ticketsSentSince(route.station, std::floor(now)))
            tickets.push_back({ticket, store.items(ticket.id)});
        hours = StatisticsByHour(tickets, late, now);
    }
    if (route.kind == DisplayRoute::Kind::StatisticsCsv) {
        // Station names hold only a-z, 0-9 and hyphens, so the name goes into the header as it is,
        // giving for example statistika-bar.csv.
        respond(socket, 200, "text/csv; charset=utf-8", StatisticsCsv(hours).toUtf8(),
                "Content-Disposition: attachment; filename=\"statistika-" +
                    route.station.toLatin1() + ".csv\"\r\n");
        return;
    }
    JsonValue list = JsonValue::array();
    // Numbers go into JSON as their QString::number text, so 2.5 stays 2.5 and 3.0 becomes 3.
    const auto number = [](double value) { return JsonValue::number(QString::number(value)); };
    for (const HourStatistics& h : hours) {
        JsonValue o = JsonValue::object();
        o.add(u"hour"_s, number(h.hour));
        o.add(u"tickets"_s, number(h.tickets));
        o.add(u"bumped"_s, number(h.bumped));
        o.add(u"medianMinutes"_s, number(h.medianMinutes));
        o.add(u"p90Minutes"_s, number(h.p90Minutes));
        o.add(u"late"_s, number(h.late));
        o.add(u"recalls"_s, number(h.recalls));
        o.add(u"cancellations"_s, number(h.cancellations));
        list.append(std::move(o));
    }
    JsonValue body = JsonValue::object();
    body.add(u"station"_s, route.station);
    body.add(u"lateMinutes"_s, number(late));
    body.add(u"hours"_s, std::move(list));
    respondJson(socket, 200, body);
}

void DisplayServer::release(QTcpSocket* socket) {
    // Reached only for a socket disconnected while still being read, since read removes this
    // connection once a request is complete.
    fReading.remove(socket);
    socket->deleteLater();
}
