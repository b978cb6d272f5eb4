// How long after the server accepted a change a listening terminal hears of it: 300 desks
// changed 3 000 times by two clients, each change's delay from its answer to the first
// notification that carries it. Three rounds; the 99th percentile is set against the aim of
// one second.
#include "ServerProcess.h"
#include "data/JsonScanner.h"
#include "data/JsonValue.h"
#include "platform/Cp1250.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kDesks = 300;
// Each of the 300 desks is closed kRounds times, so a round makes 3 000 changes, half from each
// sender thread.
constexpr int kRounds = 10;
constexpr qint64 kAimMs = 1000;
const QString kEnvelope =
    QStringLiteral(R"("api_login":"demo","api_app_key":"demo-key","device_id":"BENCH-NOTICE")");

// Each call uses a fresh connection and reads until the server closes it or 15 s pass with nothing
// to read. No connection within 5 s, or an answer that is not JSON, gives a default-constructed
// JsonValue.
JsonValue Call(const QString& aAddress, const QString& aMethod, const QString& aPairs = {}) {
    QTcpSocket socket;
    socket.connectToHost(aAddress, 3333);
    if (!socket.waitForConnected(5000))
        return {};
    QString text = u'{' + kEnvelope + QStringLiteral(R"(,"method":")") + aMethod + u'"';
    if (!aPairs.isEmpty())
        text += u',' + aPairs;
    socket.write((text + u'}').toUtf8());
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(15000))
        answer += socket.readAll();
    // The last readAll picks up bytes that arrived with the close, after the loop stopped on the
    // state change.
    answer += socket.readAll();
    // The answer's bytes are decoded from CP1250 before parsing.
    return JsonValue::parse(cp1250::decode(answer)).value_or(JsonValue());
}

// Gives an empty string when aValue is not an object or lacks the key.
QString Member(const JsonValue& aValue, QStringView aKey) {
    const JsonValue* member = aValue.isObject() ? aValue.find(aKey) : nullptr;
    return member ? member->text() : QString();
}

// Every change's delay, in milliseconds.
std::vector<qint64> OneRound(const QString& aAddress) {
    QTemporaryDir dir;
    ServerProcess server({QStringLiteral(TAVERNICA_SERVER_PATH),
                          aAddress,
                          3333,
                          dir.filePath(QStringLiteral("db.sqlite")),
                          QStringLiteral(TAVERNICA_DEMO_SEED),
                          dir.path(),
                          {}});
    server.start();
    Call(aAddress, QStringLiteral("RegisterClient"));
    std::vector<QString> desks;
    for (int d = 0; d < kDesks; ++d) {
        const JsonValue created =
            Call(aAddress, QStringLiteral("CreateDesk"),
                 QStringLiteral(R"("name":"Stůl %1","created_by":"2")").arg(d));
        const JsonValue* desk = created.isObject() ? created.find(u"desk") : nullptr;
        // A desk whose creation failed still takes a slot, with an empty id, so desk d stays at
        // index d.
        desks.push_back(desk ? Member(*desk, u"id") : QString());
    }
    QTcpSocket listener;
    // The listener connects only after every desk exists, so their creation is not among the
    // notifications timed.
    listener.connectToHost(aAddress, 3332);
    listener.waitForConnected(5000);

    QElapsedTimer clock;
    clock.start();
    std::mutex lock;
    // desk → (count, accepted at) of each change not yet heard of
    std::map<QString, std::vector<std::pair<int, qint64>>> unheard;
    std::atomic<int> sendersDone = 0;
    const auto send = [&](int aFirst) {
        // Thread 0 sends the even desks and thread 1 the odd ones. Each desk's count equals the
        // round, so a notification with count 4 covers that desk's changes 1 to 4.
        for (int round = 1; round <= kRounds; ++round)
            for (int d = aFirst; d < kDesks; d += 2) {
                const QString pairs =
                    QStringLiteral(R"("id":"%1","items":[{"product_id":"1","name":"Ležák",)"
                                   R"("price":"59","count":"%2"}],"discounts":[],"note":"",)"
                                   R"("user_id":"1")")
                        .arg(desks[size_t(d)])
                        .arg(round);
                Call(aAddress, QStringLiteral("CloseDesk"), pairs);
                // The change is recorded only after its answer, under the lock the listener also
                // takes, so each delay runs from acceptance. A notification handled before the
                // record exists finds nothing to settle for it.
                const std::lock_guard guard(lock);
                unheard[desks[size_t(d)]].emplace_back(round, clock.elapsed());
            }
        ++sendersDone;
    };
    std::thread first(send, 0);
    std::thread second(send, 1);

    std::vector<qint64> delays;
    JsonStreamSplitter splitter(16 * 1024 * 1024);
    QElapsedTimer quiet;
    quiet.start();
    // Listening goes on until both senders are done and three seconds then pass with no bytes;
    // quiet restarts on every arrival, so late notifications still count.
    while (sendersDone < 2 || quiet.elapsed() < 3000) {
        if (!listener.waitForReadyRead(50))
            continue;
        quiet.restart();
        for (const QByteArray& message : splitter.feed(listener.readAll())) {
            const std::optional<JsonValue> value = JsonValue::parse(cp1250::decode(message));
            if (!value)
                continue;
            const JsonValue* items = value->find(u"items");
            if (!items || items->elements().empty())
                continue;
            // Only the first item's count is read. Each close sends one item whose count is the
            // round, so that count tells which changes the notification carries.
            const int count = Member(items->elements()[0], u"count").toInt();
            const std::lock_guard guard(lock);
            auto& pending = unheard[Member(*value, u"desk_id")];
            const qint64 now = clock.elapsed();
            // Every pending change with a count at or below the heard one is settled; e.g. pending
            // counts 3 and 4 with a heard count of 4 both give delays. Settled changes are erased,
            // so each is counted once.
            std::erase_if(pending, [&](const std::pair<int, qint64>& change) {
                if (change.first > count)
                    return false;
                delays.push_back(std::max<qint64>(0, now - change.second));
                return true;
            });
        }
    }
    first.join();
    second.join();
    return delays;
}

// Takes index floor(share × size), clamped to the last, so share 1.0 gives the maximum. An empty
// list gives -1, which main prints as is.
qint64 Percentile(std::vector<qint64> aDelays, double aShare) {
    if (aDelays.empty())
        return -1;
    std::sort(aDelays.begin(), aDelays.end());
    return aDelays[std::min(aDelays.size() - 1, size_t(aShare * double(aDelays.size())))];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int round = 1; round <= 3; ++round) {
        const std::vector<qint64> delays =
            OneRound(QStringLiteral("127.0.50.") + QString::number(60 + round));
        const qint64 p99 = Percentile(delays, 0.99);
        // The last figure is p99 divided by the 1 000 ms aim; e.g. 250 ms prints 0.250, and
        // anything above 1 misses the aim. A round with nothing heard prints -1 ms and -0.001.
        std::printf("round %d: %zu changes heard of, delay p50 %lld ms, p99 %lld ms, max %lld ms; "
                    "p99 / aim = %.3f (aim <= 1)\n",
                    round, delays.size(), static_cast<long long>(Percentile(delays, 0.5)),
                    static_cast<long long>(p99), static_cast<long long>(Percentile(delays, 1.0)),
                    double(p99) / kAimMs);
    }
    return 0;
}
