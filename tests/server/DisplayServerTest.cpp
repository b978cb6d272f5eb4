#include "LoopbackAddresses.h"
#include "TestServer.h"
#include "display/DisplayRoute.h"
#include "display/HttpRequest.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr quint16 kDisplayPort = 3390;

// The whole answer to a request on the display port; the server closes the connection.
QByteArray http(const QString& address, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(address, kDisplayPort);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 5000) {
        socket.waitForReadyRead(200);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

QByteArray post(const QString& address, const QByteArray& action, const QByteArray& body,
                const QByteArray& headers = "Content-Type: application/json\r\n") {
    return http(address,
                "POST /kds/kitchen/" + action + " HTTP/1.1\r\nHost: " + address.toLatin1() + ':' +
                    QByteArray::number(kDisplayPort) + "\r\n" + headers +
                    "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

int status(const QByteArray& answer) {
    return answer.mid(9, 3).toInt();
}

struct Event {
    QString name;
    int id = -1;
    JsonValue data;
};

// A page's event stream, read as a browser would.
class Stream {
public:
    Stream(const QString& address, const QString& station, std::optional<int> lastId = {}) {
        fSocket.connectToHost(address, kDisplayPort);
        fSocket.waitForConnected(5000);
        fSocket.write(
            "GET /kds/" + station.toLatin1() + "/events HTTP/1.1\r\nHost: x\r\n" +
            (lastId ? "Last-Event-ID: " + QByteArray::number(*lastId) + "\r\n" : QByteArray()) +
            "\r\n");
    }

    // The events other than heartbeats once the condition holds on them, else after 5 s.
    std::vector<Event> until(const std::function<bool(const std::vector<Event>&)>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done(events()) && clock.elapsed() < 5000)
            if (fSocket.waitForReadyRead(100))
                fReceived += fSocket.readAll();
        return events();
    }
    std::vector<Event> count(size_t n) {
        return until([n](const std::vector<Event>& e) { return e.size() >= n; });
    }
    bool heardHeartbeat() const { return fReceived.contains("event: heartbeat"); }

private:
    std::vector<Event> events() const {
        std::vector<Event> result;
        const qsizetype body = fReceived.indexOf("\r\n\r\n");
        for (const QByteArray& block : fReceived.mid(body + 4).split('\n')) {
            if (block.startsWith("id: "))
                fPending.id = block.mid(4).toInt();
            else if (block.startsWith("event: "))
                fPending.name = QString::fromUtf8(block.mid(7));
            else if (block.startsWith("data: "))
                fPending.data = *JsonValue::parse(QString::fromUtf8(block.mid(6)));
            else if (block.isEmpty() && !fPending.name.isEmpty()) {
                if (fPending.name != u"heartbeat")
                    result.push_back(fPending);
                fPending = {};
            }
        }
        fPending = {};
        return result;
    }

    QTcpSocket fSocket;
    QByteArray fReceived;
    mutable Event fPending;
};

QString ticketField(const Event& e, const QString& path) {
    return At(e.data, path);
}

// A kitchen soup (half, with a note) and a beer for the bar.
const QString kSend =
    uR"json("desk_id":"Stůl 12","data":[{"item_type":"2","orig_id":"-34","name":"1/2 Česnečka se sýrem a krutony(bez sýra)","count":"2","is_addon":"0","id_group":"1"},{"item_type":"2","orig_id":"1","name":"Světlý ležák 12° 0,5 l","count":"1","is_addon":"0","id_group":"0"}])json"_s;

} // namespace

TEST(DisplayRoute, OnlyThePagesTheirStreamsAndTheCooksActionsAreRouted) {
    using Kind = DisplayRoute::Kind;
    struct Case {
        QByteArray method;
        QString path;
        Kind kind;
        QString station;
    };
    const Case cases[] = {
        {"GET", u"/kds/kitchen"_s, Kind::Page, u"kitchen"_s},
        {"GET", u"/kds/studena-kuchyne/events"_s, Kind::Events, u"studena-kuchyne"_s},
        {"POST", u"/kds/bar/recall"_s, Kind::Act, u"bar"_s},
        {"GET", u"/kds-static/display.js"_s, Kind::Asset, {}},
        {"GET", u"/kds-static/../server.sqlite"_s, Kind::NotFound, {}},
        {"POST", u"/kds/kitchen"_s, Kind::MethodNotAllowed, u"kitchen"_s},
        {"GET", u"/kds/kitchen/bump"_s, Kind::MethodNotAllowed, u"kitchen"_s},
        {"DELETE", u"/kds/kitchen/events"_s, Kind::MethodNotAllowed, u"kitchen"_s},
        {"GET", u"/kds/Kuchyně"_s, Kind::NotFound, {}},
        {"GET", u"/kds/kitchen/events/more"_s, Kind::NotFound, {}},
        {"POST", u"/kds/kitchen/delete"_s, Kind::NotFound, {}},
        {"GET", u"/"_s, Kind::NotFound, {}},
        {"GET", u"/kds/bar/statistics"_s, Kind::StatisticsPage, u"bar"_s},
        {"GET", u"/kds/bar/statistics.csv"_s, Kind::StatisticsCsv, u"bar"_s},
        {"POST", u"/kds/bar/statistics.json"_s, Kind::MethodNotAllowed, u"bar"_s},
    };
    for (const Case& c : cases) {
        const DisplayRoute route = RouteOf(c.method, c.path);
        EXPECT_EQ(route.kind, c.kind) << c.method.data() << ' ' << c.path.toStdString();
        if (route.kind != Kind::NotFound) {
            EXPECT_EQ(route.station, c.station) << c.path.toStdString();
        }
    }
}

TEST(HttpRequest, ARequestBeyondItsLimitsOrOfAnotherFormIsRefused) {
    struct Case {
        QByteArray bytes;
        int refusal; // 0: complete
    };
    const Case cases[] = {
        {"GET /kds/kitchen HTTP/1.1\r\nHost: a\r\n\r\n", 0},
        {"POST /kds/kitchen/bump HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", 0},
        {"GET /kds/kitchen HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n", 431},
        {"POST /x HTTP/1.1\r\nContent-Length: 5000\r\n\r\n", 413},
        {"POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
        {"POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"POST /x HTTP/1.1\r\nContent-Length: 1\r\n\r\nab", 400},
        {"GET kds HTTP/1.1\r\n\r\n", 400},
        {"GET /kds SMTP\r\n\r\n", 400},
        {"GET /kds HTTP/1.1\r\nno colon\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        // In two pieces, as a slow network brings them.
        request.feed(c.bytes.left(10));
        const HttpRequest::State state = request.feed(c.bytes.mid(10));
        EXPECT_EQ(state, c.refusal ? HttpRequest::State::Refused : HttpRequest::State::Complete)
            << c.bytes.left(60).data();
        EXPECT_EQ(request.refusal(), c.refusal) << c.bytes.left(60).data();
    }
    HttpRequest partial;
    EXPECT_EQ(partial.feed("GET /kds/kitchen HTTP/1.1\r\n"), HttpRequest::State::Incomplete);
}

TEST(Displays, ASendReachesEveryPageOfItsStationOnceAndAReturningPageGetsWhatItMissed) {
    const QString address = Loopback::Address(Loopback::Block::Displays, 1);
    TestServer server(address, {u"--display-port"_s, QString::number(kDisplayPort)});
    server.registerDevice();
    Stream first(address, u"kitchen"_s);
    ASSERT_EQ(first.count(1).size(), 1u);
    EXPECT_EQ(first.count(1)[0].name, u"snapshot"_s);

    // The bar has no page open: the till is told to print its rows itself.
    const JsonValue sent = server.call(u"BonPrint"_s, kSend);
    EXPECT_EQ(At(sent, u"status"_s), u"true"_s);
    EXPECT_EQ(At(sent, u"offline_stations.0.station"_s), u"bar"_s);
    EXPECT_EQ(At(sent, u"offline_stations.0.rows.0"_s), u"1"_s);
    EXPECT_EQ(CountAt(sent, u"offline_stations"_s), 1u);

    const std::vector<Event> events = first.count(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, u"ticket"_s);
    EXPECT_EQ(events[1].id, 1);
    EXPECT_EQ(ticketField(events[1], u"table"_s), u"Stůl 12"_s);
    EXPECT_EQ(ticketField(events[1], u"items.0.name"_s), u"Česnečka se sýrem a krutony"_s);
    EXPECT_EQ(ticketField(events[1], u"items.0.note"_s), u"bez sýra"_s);
    EXPECT_EQ(ticketField(events[1], u"items.0.half"_s), u"true"_s);
    EXPECT_EQ(ticketField(events[1], u"items.0.count"_s), u"2"_s);
    EXPECT_EQ(ticketField(events[1], u"items.0.course"_s), u"2"_s);
    EXPECT_EQ(CountAt(events[1].data, u"items"_s), 1u);
    const QByteArray ticket = ticketField(events[1], u"id"_s).toLatin1();

    // A page that comes back after event 0 gets event 1, not the tickets again.
    Stream second(address, u"kitchen"_s, 0);
    EXPECT_EQ(second.count(1)[0].id, 1);
    EXPECT_EQ(second.count(1)[0].name, u"ticket"_s);

    EXPECT_EQ(status(post(address, "bump", "{\"ticket\":" + ticket + "}")), 200);
    for (Stream* page : {&first, &second}) {
        const std::vector<Event> now =
            page->until([](const std::vector<Event>& e) { return !e.empty() && e.back().id == 2; });
        EXPECT_FALSE(ticketField(now.back(), u"bumped"_s).isEmpty());
        EXPECT_EQ(now.back().name, u"ticket"_s);
    }
    // The day's statistics count it, for a spreadsheet too.
    const QByteArray csv = http(address, "GET /kds/kitchen/statistics.csv HTTP/1.1\r\n\r\n");
    EXPECT_EQ(status(csv), 200);
    EXPECT_TRUE(csv.contains("attachment; filename=\"statistika-kitchen.csv\"")) << csv.data();
    EXPECT_TRUE(csv.contains(";1;1;")) << csv.data();
    const QByteArray again = post(address, "bump", "{\"ticket\":" + ticket + "}");
    EXPECT_EQ(status(again), 409);
    EXPECT_TRUE(QString::fromUtf8(again).contains(u"Lístek už je hotový"_s));

    // Up to date: only heartbeats come.
    Stream current(address, u"kitchen"_s, 2);
    current.until([&](const std::vector<Event>&) { return current.heardHeartbeat(); });
    EXPECT_TRUE(current.heardHeartbeat());
    EXPECT_TRUE(current.count(1).empty());

    // A restarted server goes on with the same numbers.
    ASSERT_TRUE(server.terminate());
    server.start({u"--display-port"_s, QString::number(kDisplayPort)});
    Stream back(address, u"kitchen"_s, 1);
    const std::vector<Event> missed = back.count(1);
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].id, 2);
}

TEST(Displays, ARequestNotFromThePageOrOfAnotherKindIsRefused) {
    const QString address = Loopback::Address(Loopback::Block::Displays, 2);
    TestServer server(address, {u"--display-port"_s, QString::number(kDisplayPort)});
    server.registerDevice();
    Stream page(address, u"kitchen"_s);
    page.count(1);
    // With a page open for the kitchen, only the bar is named.
    const JsonValue sent = server.call(u"BonPrint"_s, kSend);
    EXPECT_EQ(CountAt(sent, u"offline_stations"_s), 1u);
    const QByteArray ticket = At(page.count(2)[1].data, u"id"_s).toLatin1();

    const QByteArray host = "Host: " + address.toLatin1() + ":3390\r\n";
    struct Case {
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {"GET /kds/kitchen HTTP/1.1\r\n" + host + "\r\n", 200},
        {"GET /kds-static/display.js HTTP/1.1\r\n\r\n", 200},
        {"PUT /kds/kitchen HTTP/1.1\r\n\r\n", 405},
        {"GET /kds/kitchen/../../etc/passwd HTTP/1.1\r\n\r\n", 404},
        {"GET /kds/kitchen HTTP/1.1\r\n" + QByteArray(9000, 'x') + "\r\n\r\n", 431},
    };
    for (const Case& c : cases)
        EXPECT_EQ(status(http(address, c.request)), c.status) << c.request.left(40).data();
    const QByteArray body = "{\"ticket\":" + ticket + "}";
    EXPECT_EQ(status(post(address, "bump", body, "Content-Type: text/plain\r\n")), 415);
    EXPECT_EQ(status(post(address, "bump", body,
                          "Content-Type: application/json\r\nOrigin: http://elsewhere\r\n")),
              403);
    EXPECT_EQ(status(post(address, "bump", "{\"ticket\":\"x\"}")), 400);
    EXPECT_EQ(status(post(address, "bump", "[1]")), 400);
    EXPECT_EQ(status(post(address, "bump", "{\"ticket\":" + ticket + ",\"item\":-3}")), 400);
    EXPECT_EQ(status(post(address, "bump", QByteArray(5000, ' '))), 413);
    EXPECT_EQ(status(post(address, "recall", "{\"ticket\":99999}")), 409);
    // Nothing refused changed the ticket.
    EXPECT_TRUE(page.until([](const std::vector<Event>&) { return false; }).size() == 2u);
    EXPECT_EQ(status(post(address, "bump", body)), 200);
    EXPECT_EQ(page.count(3).size(), 3u);
}
