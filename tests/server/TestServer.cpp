/*
 * Starts the server executable for each test on its own loopback address and talks to it over TCP
 * with raw JSON requests. A request is sent as UTF-8, the answer is decoded as cp1250 and parsed,
 * and a parse failure is recorded as a test failure. The Find, At, ElementsAt and MembersAt
 * helpers walk a dotted path into the parsed answer.
 */
#include "TestServer.h"

#include "platform/Cp1250.h"

#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// 127.0.23.x: a block of loopback addresses for these tests alone.
QString nextAddress() {
    static int last = 0;
    return u"127.0.23."_s + QString::number(++last);
}

} // namespace

TestServer::TestServer(const QStringList& extraArguments)
    : TestServer(nextAddress(), extraArguments) {}

TestServer::TestServer(const QString& aAddress, const QStringList& extraArguments)
    : fAddress(aAddress), fProcess({QString::fromUtf8(TAVERNICA_SERVER_PATH),
                                    fAddress,
                                    port(),
                                    databasePath(),
                                    QString::fromUtf8(TAVERNICA_DEMO_SEED),
                                    fDir.path(),
                                    {}}) {
    // The process starts during construction, so a test can send requests straight away.
    start(extraArguments);
}

TestServer::~TestServer() = default;

void TestServer::start(const QStringList& extraArguments) {
    fProcess.start(extraArguments);
}

bool TestServer::terminate() {
    return fProcess.terminate();
}

QByteArray TestServer::exchange(const QByteArray& request, int pieces) const {
    QTcpSocket socket;
    socket.connectToHost(fAddress, port());
    // A failed connection returns an empty answer, which then fails parsing in send.
    if (!socket.waitForConnected(5000))
        return {};
    // Rounds the piece size up: 10 bytes in 3 pieces gives a step of 4, so writes of 4, 4 and 2
    // bytes.
    const qsizetype step = (request.size() + pieces - 1) / pieces;
    for (qsizetype at = 0; at < request.size(); at += step) {
        socket.write(request.mid(at, step));
        socket.waitForBytesWritten(5000);
        // The pause is skipped after the last piece, so only the gaps between pieces are delayed
        // and the server receives the request in separate reads.
        if (at + step < request.size())
            QThread::msleep(60);
    }
    QByteArray answer;
    // Reads until the server closes the connection or 15 seconds pass with no data. The final
    // readAll collects bytes that arrived together with the disconnect.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(15000))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer;
}

JsonValue TestServer::send(const QString& requestText) const {
    const QByteArray answer = exchange(requestText.toUtf8());
    QString error;
    // On failure the error and the raw answer are reported, and a default JsonValue is returned,
    // so later At lookups give empty text.
    const std::optional<JsonValue> parsed = JsonValue::parse(cp1250::decode(answer), &error);
    EXPECT_TRUE(parsed) << error.toStdString() << ": " << answer.toStdString();
    return parsed.value_or(JsonValue());
}

namespace {

QString requestText(const QString& deviceId, const QString& method, const QString& pairs,
                    const QString& apiKey) {
    // Extra pairs follow the fixed login members, separated by a comma only when there are any.
    QString text = u"{\"api_login\":\"demo\",\"api_app_key\":\""_s + apiKey +
                   u"\",\"device_id\":\""_s + deviceId + u"\",\"method\":\""_s + method +
                   u"\",\"hash\":\"\",\"application_type\":\"bar\",\"app_ver\":\"1.0.0.1\""_s;
    if (!pairs.isEmpty())
        text += u',' + pairs;
    return text + u'}';
}

} // namespace

JsonValue TestServer::call(const QString& method, const QString& pairs,
                           const QString& apiKey) const {
    return send(requestText(u"TEST-DEVICE"_s, method, pairs, apiKey));
}

JsonValue TestServer::callFrom(const QString& deviceId, const QString& method,
                               const QString& pairs) const {
    // Other devices always use the demo key, while call can choose the key.
    return send(requestText(deviceId, method, pairs, u"demo-key"_s));
}

void TestServer::registerDevice(const QString& deviceId) const {
    // ASSERT_EQ inside a void helper returns only from registerDevice; the calling test keeps
    // running after a failure.
    ASSERT_EQ(At(callFrom(deviceId, u"RegisterClient"_s), u"status"_s), u"true"_s);
}

// Each dot-separated step is an array index when it parses as a number and the current value is an
// array; otherwise it is a member name, as in "items.0.name". A missing member or an out-of-range
// index gives nullptr.
const JsonValue* Find(const JsonValue& value, const QString& path) {
    const JsonValue* at = &value;
    for (const QString& step : path.split(u'.')) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        if (at->isArray() && isIndex)
            at = index >= 0 && static_cast<size_t>(index) < at->elements().size()
                     ? &at->elements()[static_cast<size_t>(index)]
                     : nullptr;
        else
            at = at->find(step);
        if (!at)
            return nullptr;
    }
    return at;
}

QString At(const JsonValue& value, const QString& path) {
    const JsonValue* found = Find(value, path);
    // A missing path reads as an empty string.
    return found ? found->text() : QString();
}

size_t CountAt(const JsonValue& value, const QString& path) {
    return ElementsAt(value, path).size();
}

std::span<const JsonValue> ElementsAt(const JsonValue& value, const QString& path) {
    const JsonValue* found = Find(value, path);
    // A missing path gives an empty span, so CountAt returns 0.
    return found ? found->elements() : std::span<const JsonValue>();
}

std::span<const JsonMember> MembersAt(const JsonValue& value, const QString& path) {
    const JsonValue* found = Find(value, path);
    return found ? found->members() : std::span<const JsonMember>();
}
