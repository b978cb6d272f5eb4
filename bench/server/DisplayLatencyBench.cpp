// From a till's "BonPrint" to the ticket in the event streams of 12 connected kitchen
// displays, at 60 sends a minute: the 50th, 95th and 99th percentiles over every display of
// every send, in milliseconds. The browser's drawing of the ticket is not part of it.
#include "LoopbackAddresses.h"
#include "ServerProcess.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRequestPort = 3333;
constexpr int kDisplayPort = 3394;
constexpr int kDisplays = 12;
// Thirty sends at one a second make a round of about 30 s and give 12 × 30 = 360 latencies.
constexpr int kSends = 30;
constexpr auto kPace = std::chrono::seconds(1); // 60 a minute

// On a refused connection the socket is closed and -1 returned. SOCK_CLOEXEC keeps the descriptor
// out of child processes such as the started server.
int Connect(const QByteArray& aAddress, int aPort) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(aPort));
    inet_pton(AF_INET, aAddress.constData(), &to.sin_addr);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One request on its own connection, as a till makes it; true when it was answered.
bool Call(const QByteArray& aAddress, const QByteArray& aMethod, const QByteArray& aPairs) {
    // The request is one JSON object: the fixed envelope and the method, then aPairs spliced in
    // after a comma as further members. For example, aPairs "a":1 ends the object with
    // ,"method":"X","a":1}.
    const QByteArray request = R"({"api_login":"demo","api_app_key":"demo-key",)"
                               R"("device_id":"BENCH-DISPLAYS","method":")" +
                               aMethod + '"' + (aPairs.isEmpty() ? QByteArray() : "," + aPairs) +
                               '}';
    const int fd = Connect(aAddress, kRequestPort);
    if (fd < 0)
        return false;
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    QByteArray answer;
    char buffer[4096];
    // Reads until the server closes the connection, so the end of the answer is the close itself.
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, n);
    ::close(fd);
    return answer.startsWith("{\"status\":true");
}

// Takes index floor(share × count), clamped to the last; e.g. 360 values at 0.99 give index 356,
// and share 1.0 gives the maximum.
double Percentile(std::vector<double> aValues, double aShare) {
    std::sort(aValues.begin(), aValues.end());
    return aValues[std::min(aValues.size() - 1, size_t(aShare * double(aValues.size())))];
}

void BM_SendToDisplays(benchmark::State& state) {
    const QByteArray address = Loopback::Address(Loopback::Block::Displays, 30).toLatin1();
    QTemporaryDir dir;
    ServerProcess server({QStringLiteral(TAVERNICA_SERVER_PATH),
                          QString::fromLatin1(address),
                          kRequestPort,
                          dir.filePath(QStringLiteral("db.sqlite")),
                          QStringLiteral(TAVERNICA_DEMO_SEED),
                          dir.path(),
                          {QStringLiteral("--display-port"), QString::number(kDisplayPort)}});
    try {
        server.start();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // Registration comes first; if it fails, the run is skipped rather than timing refused calls.
    if (!Call(address, "RegisterClient", {})) {
        state.SkipWithError("the server did not register the bench's device");
        return;
    }
    std::vector<pollfd> displays;
    std::vector<QByteArray> received(kDisplays);
    for (int i = 0; i < kDisplays; ++i) {
        const int fd = Connect(address, kDisplayPort);
        // Each display opens the kitchen's event stream with a plain HTTP GET and keeps that
        // connection open. All later reads for the display come from it.
        const QByteArray get = "GET /kds/kitchen/events HTTP/1.1\r\nHost: bench\r\n\r\n";
        ::send(fd, get.constData(), size_t(get.size()), MSG_NOSIGNAL);
        displays.push_back({fd, POLLIN, 0});
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int send = 1; send <= kSends; ++send) {
            const Clock::time_point started = Clock::now();
            // Each send is recognised by its event id line; send 7 looks for "id: 7" followed by a
            // newline in the display's accumulated bytes.
            const QByteArray seq = "id: " + QByteArray::number(send) + '\n';
            // The till's call runs on its own thread, so this thread can poll the displays while
            // the server is still answering it.
            std::thread till([&] {
                Call(address, "BonPrint",
                     R"("desk_id":"Stůl 1","data":[{"item_type":"2","orig_id":"40","name":)"
                     R"("Bramboráčky s česnekem","count":"1","is_addon":"0","id_group":"0"}])");
            });
            std::vector<bool> arrived(kDisplays, false);
            int waiting = kDisplays;
            // Ten seconds is the limit per send. A display that misses it adds no latency, and the
            // count check after the loop catches that.
            while (waiting > 0 && Clock::now() - started < std::chrono::seconds(10)) {
                ::poll(displays.data(), displays.size(), 100);
                for (int i = 0; i < kDisplays; ++i) {
                    char buffer[65536];
                    // MSG_DONTWAIT reads every display without blocking, since poll only waited
                    // until any one of them was readable.
                    const ssize_t n = ::recv(displays[i].fd, buffer, sizeof buffer, MSG_DONTWAIT);
                    if (n > 0)
                        received[i].append(buffer, n);
                    if (!arrived[i] && received[i].contains(seq)) {
                        arrived[i] = true;
                        --waiting;
                        // The latency runs from before the till's thread started, so it includes
                        // the till's own connect and send.
                        latencies.push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - started)
                                .count());
                    }
                }
            }
            till.join();
            // Sleeping until one second after the start holds the pace however long the send took;
            // a send longer than a second is followed at once by the next.
            std::this_thread::sleep_until(started + kPace);
        }
    }
    for (const pollfd& display : displays)
        ::close(display.fd);
    if (latencies.size() != size_t(kDisplays * kSends)) {
        state.SkipWithError("not every display got every ticket within 10 s");
        return;
    }
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p95_ms"] = Percentile(latencies, 0.95);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
}
// A single iteration suffices, since one pass already makes all 30 paced sends. Real time is used
// because the wait is mostly sleeping and polling, not processor work.
BENCHMARK(BM_SendToDisplays)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
